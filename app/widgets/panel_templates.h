// The two docked panels as data: the chord panel (template 105) and the
// fretboard panel (template 108), every control with its id, kind, place in
// dialog units, text and picture. Prompts and tool tips come from the
// string table (command_table.h) by the control's id. No widgets here.
#pragma once

#include <QFont>
#include <QRect>
#include <QString>

#include <vector>

enum class ControlKind {
    OwnerDrawnButton, // a placeholder the main frame covers with its display button
    DropDownList,
    CheckBox,
    PushLikeCheckBox, // a check box drawn as a push button with a picture
    BitmapButton,
    Edit,
    GroupBox,
    Picture,     // a static picture
    Label,       // static text, drawn disabled-looking on the fretboard panel
    VerticalLine // an etched separator line
};

// Dialog units: x, y of the top-left corner, width, height.
struct DialogRect {
    int x;
    int y;
    int width;
    int height;
};

struct ControlTemplate {
    int id; // ID_NONE for labels, frames, lines and pictures
    ControlKind kind;
    DialogRect place;
    QString text;
    int image = -1;          // bitmap id, -1 for none
    int alternateImage = -1; // the continuous button's "playing" picture
    bool sorted = false;     // drop-down lists that sort what is added
};

struct PanelTemplate {
    int id;
    int width;  // dialog units
    int height; // dialog units
    std::vector<ControlTemplate> controls;
};

const PanelTemplate &chordPanelTemplate();
const PanelTemplate &fretPanelTemplate();

// The control with this id, or nullptr. Ids are unique within one panel
// (ID_NONE aside).
const ControlTemplate *findControl(const PanelTemplate &panel, int id);

// Dialog units to pixels on the 6 x 13 base unit: x px = 1.5 x,
// y px = 1.625 y, each edge rounded to the nearest pixel (halves up).
int dialogUnitsToPixelsX(int x);
int dialogUnitsToPixelsY(int y);
QRect dialogUnitsToPixels(const DialogRect &rect);
QSize panelSizeInPixels(const PanelTemplate &panel);

// The font that fixed-layout panels and dialogs use, sized so that texts fit
// the places the templates give them (an average glyph of about 6 x 13
// pixels, like the base unit).
QFont dialogFont();

// Where the main frame places its display buttons over the placeholders,
// in panel pixels (left, top; right and bottom exclusive).
QRect chordDiagramButtonRect(); // (6, 6) - (122, 159)
QRect fretDisplayButtonRect();  // (6, 6) - (546, 103)

// The texts of the fretboard mode box in the order the main frame adds
// them (the box sorts them), and the scale box's entry while the scale
// manager is disabled.
const std::vector<QString> &fretModeTexts();
QString scaleManagerDisabledText();
