/*
 * Holds the two panel layouts as tables in dialog units and converts those units to pixels. Each
 * table is built once, on the first call of its accessor, and afterwards shared by reference. The
 * conversion rounds edges instead of sizes, so controls that touch in the template also touch on
 * the screen. The display button rectangles are fixed pixel values kept apart from the tables, so
 * moving a placeholder does not move them.
 */
#include "widgets/panel_templates.h"

#include <QStringList>

#include "res/ids.h"

namespace {

using K = ControlKind;

// Entries are written in the field order of ControlTemplate: id, kind, place, text, image,
// alternate image, sorted. Their order matters too, since buildPanel creates the widgets in it,
// group boxes aside, and so sets stacking and the default tab order.
PanelTemplate buildChordPanel() {
    PanelTemplate panel{IDD_CHORD_PANEL, 167, 102, {}};
    auto &c = panel.controls;
    c.push_back({IDC_CHORD_DIAGRAM, K::OwnerDrawnButton, {3, 3, 79, 96}, {}});
    // The 124 units cover the opened list; scalePanel replaces them with the closed box's own
    // height.
    c.push_back({IDC_PITCH_BOX, K::DropDownList, {85, 3, 78, 124}, {}});
    // The two -1 values stand for no pictures and are spelled out to reach the sorted flag.
    c.push_back({IDC_TYPE_BOX, K::DropDownList, {85, 18, 78, 80}, {}, -1, -1, true});
    c.push_back({ID_NONE, K::GroupBox, {85, 32, 78, 20}, "Positions"});
    // The eight boxes stand edge to edge, 9 units apart: k = 1 starts at 88 and k = 8 at 151,
    // ending at 160, inside the group box that ends at 163.
    for (int k = 1; k <= 8; ++k)
        c.push_back({positionCommandId(k), K::CheckBox, {88 + 9 * (k - 1), 41, 9, 9}, {}});
    c.push_back({ID_NONE, K::GroupBox, {85, 53, 78, 25}, "Chord Player"});
    c.push_back({ID_CHORD_ARPEGGIO, K::BitmapButton, {89, 63, 14, 13}, {}, IDB_ARPEGGIO});
    c.push_back({ID_CHORD_STRUM, K::BitmapButton, {103, 63, 14, 13}, {}, IDB_STRUM});
    c.push_back({ID_CHORD_CONTINUOUS,
                 K::BitmapButton,
                 {117, 63, 14, 13},
                 {},
                 IDB_CONTINUOUS_IDLE,
                 IDB_CONTINUOUS_PLAYING});
    c.push_back({ID_SHUT_UP, K::BitmapButton, {131, 63, 14, 13}, {}, IDB_SHUT_UP});
    c.push_back({ID_PATTERN_SETTINGS, K::BitmapButton, {146, 63, 14, 13}, {}, IDB_PATTERN_SETTINGS});
    c.push_back({ID_CHORD_OCTAVE_SHIFT, K::CheckBox, {86, 87, 31, 9}, "+8va"});
    c.push_back({ID_CHORD_SETTINGS, K::BitmapButton, {135, 84, 14, 13}, {}, IDB_SETTINGS});
    c.push_back({ID_CHORD_INFO, K::BitmapButton, {149, 84, 14, 13}, {}, IDB_CHORD_INFO});
    return panel;
}

// The vertical lines at 155 and 277 part the panel into three groups, whose controls are listed
// one group after another.
PanelTemplate buildFretPanel() {
    PanelTemplate panel{IDD_FRET_PANEL, 368, 102, {}};
    auto &c = panel.controls;
    c.push_back({IDC_FRET_DISPLAY, K::OwnerDrawnButton, {3, 3, 361, 61}, {}});
    // Fretboard manager group.
    c.push_back({IDC_MOUSE_TRACING_TEXT, K::Edit, {3, 65, 91, 13}, {}});
    // Ends at 104, one unit into the check box that starts at 103. The box comes later in the list
    // and so lies on top.
    c.push_back({ID_NONE, K::Picture, {96, 67, 8, 8}, {}, IDB_MOUSE_TRACING});
    c.push_back({ID_FRET_MOUSE_TRACING, K::CheckBox, {103, 65, 10, 12}, {}});
    c.push_back({ID_FRET_SETTINGS, K::BitmapButton, {124, 66, 13, 12}, {}, IDB_SETTINGS});
    // The chord panel has this id as well. Ids need to be unique within one panel, and both
    // buttons show the same action.
    c.push_back({ID_SHUT_UP, K::BitmapButton, {139, 66, 13, 12}, {}, IDB_SHUT_UP});
    c.push_back({IDC_FRET_MODE_BOX, K::DropDownList, {3, 80, 150, 79}, {}, -1, -1, true});
    c.push_back({ID_NONE, K::Label, {3, 93, 80, 8}, "FRETBOARD MANAGER"});
    c.push_back({ID_NONE, K::VerticalLine, {155, 65, 1, 36}, {}});
    // Scale manager group.
    c.push_back({ID_SCALE_HOLD_KEY, K::PushLikeCheckBox, {160, 66, 13, 12}, "Hold", IDB_HOLD_KEY});
    c.push_back({IDC_SCALE_KEY_BOX, K::Edit, {174, 66, 34, 13}, {}});
    c.push_back({ID_SCALE_REFRESH_MATCHES, K::BitmapButton, {211, 66, 14, 13}, {}, IDB_REFRESH_MATCHES});
    c.push_back({ID_SCALE_CHORD_MATCHES, K::BitmapButton, {226, 66, 14, 13}, {}, IDB_CHORD_MATCHES});
    c.push_back({ID_SCALE_SHOW_COMMENTS, K::BitmapButton, {247, 66, 14, 13}, {}, IDB_SCALE_COMMENTS});
    c.push_back({IDC_SCALE_BOX, K::DropDownList, {159, 80, 116, 98}, {}, -1, -1, true});
    c.push_back({ID_NONE, K::Label, {159, 93, 70, 8}, "SCALE MANAGER"});
    c.push_back({ID_NONE, K::VerticalLine, {277, 65, 1, 36}, {}});
    // Configuration group.
    c.push_back({ID_FRET_LOCK_CONFIG, K::PushLikeCheckBox, {282, 66, 14, 13}, {}, IDB_LOCK_CONFIG});
    c.push_back({ID_FRET_MOVE_LEFT, K::BitmapButton, {333, 66, 14, 13}, {}, IDB_FRET_MOVE_LEFT});
    c.push_back({ID_FRET_MOVE_RIGHT, K::BitmapButton, {348, 66, 14, 13}, {}, IDB_FRET_MOVE_RIGHT});
    c.push_back({ID_FRET_REMOVE_MARKS, K::BitmapButton, {282, 80, 14, 13}, {}, IDB_FRET_REMOVE_MARKS});
    c.push_back({ID_FRET_CONFIG_COMMENTS, K::BitmapButton, {300, 80, 14, 13}, {}, IDB_FRET_CONFIG_COMMENTS});
    c.push_back({ID_FRET_NEW_CONFIG, K::BitmapButton, {319, 80, 14, 13}, {}, IDB_FRET_NEW_CONFIG});
    c.push_back({ID_FRET_OPEN_CONFIG, K::BitmapButton, {333, 80, 14, 13}, {}, IDB_FRET_OPEN_CONFIG});
    c.push_back({ID_FRET_SAVE_CONFIG, K::BitmapButton, {347, 80, 14, 13}, {}, IDB_FRET_SAVE_CONFIG});
    c.push_back({ID_NONE, K::Label, {281, 93, 70, 8}, "CONFIGURATION "});
    return panel;
}

// MulDiv-style rounding of a non-negative product: halves go up.
int scaleRounded(int value, int numerator, int denominator) {
    // The product is taken in 64 bits, so large values do not overflow before the division.
    const long long product = static_cast<long long>(value) * numerator;
    // Adding half the denominator, with everything doubled to stay in integers, rounds to nearest.
    // For 3 * 3 / 2 this is (18 + 2) / 4 = 5. A negative product is rounded as its positive
    // mirror, so -3 gives -5.
    const long long rounded = product >= 0 ? (product * 2 + denominator) / (2 * denominator)
                                           : -((-product * 2 + denominator) / (2 * denominator));
    return static_cast<int>(rounded);
}

} // namespace

const PanelTemplate &chordPanelTemplate() {
    // Lives until the program ends, so the entry pointers a BuiltPanel keeps stay valid.
    static const PanelTemplate panel = buildChordPanel();
    return panel;
}

const PanelTemplate &fretPanelTemplate() {
    static const PanelTemplate panel = buildFretPanel();
    return panel;
}

const ControlTemplate *findControl(const PanelTemplate &panel, int id) {
    // Many entries share ID_NONE, so a search for it would return an arbitrary first one.
    if (id == ID_NONE)
        return nullptr;
    for (const ControlTemplate &control : panel.controls)
        if (control.id == id)
            return &control;
    return nullptr;
}

int dialogUnitsToPixelsX(int x) {
    return scaleRounded(x, 3, 2);
}

int dialogUnitsToPixelsY(int y) {
    return scaleRounded(y, 13, 8);
}

// Neighbouring position boxes show why edges are rounded: 88 to 97 gives 132 to 146, and 97 to 106
// gives 146 to 159, so the widths are 14 and 13. Rounding the width 13.5 to 14 for both would make
// the second run into the third.
QRect dialogUnitsToPixels(const DialogRect &rect) {
    const int left = dialogUnitsToPixelsX(rect.x);
    const int top = dialogUnitsToPixelsY(rect.y);
    const int right = dialogUnitsToPixelsX(rect.x + rect.width);
    const int bottom = dialogUnitsToPixelsY(rect.y + rect.height);
    return QRect(left, top, right - left, bottom - top);
}

// The chord panel's 167 x 102 units give 251 x 166 pixels, the fretboard panel's 368 x 102 give
// 552 x 166.
QSize panelSizeInPixels(const PanelTemplate &panel) {
    return {dialogUnitsToPixelsX(panel.width), dialogUnitsToPixelsY(panel.height)};
}

QFont dialogFont() {
    QFont font;
    font.setFamilies(QStringList{QStringLiteral("Liberation Sans"), QStringLiteral("Arial"),
                                 QStringLiteral("DejaVu Sans")});
    font.setPixelSize(11);
    return font;
}

// QRect takes both corners as inside the rectangle, so this is 116 x 153. It lies within the
// placeholder, which covers 5 to 123 across and 5 to 161 down at scale 1.
QRect chordDiagramButtonRect() {
    return QRect(QPoint(6, 6), QPoint(121, 158));
}

// Both corners are inside, giving 540 x 97 pixels at scale 1.
QRect fretDisplayButtonRect() {
    return QRect(QPoint(6, 6), QPoint(545, 102));
}

// As the box sorts its entries, a row in it need not match the index here; identify a mode by its
// text.
const std::vector<QString> &fretModeTexts() {
    static const std::vector<QString> texts = {
        "Current chord",
        "Current chord - All positions",
        "Current chord - All notes",
        "Scale manager - All known scales :",
        "Scale manager - Scale matches :",
    };
    return texts;
}

QString scaleManagerDisabledText() {
    return QStringLiteral("Scale manager : Disabled");
}
