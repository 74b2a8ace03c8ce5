// Builds a docked panel's controls from its template, each at its place.
// Controls that carry a command show that command's QAction, so the panel,
// the menus and the toolbars agree on enabling and check marks.
#pragma once

#include <QHash>
#include <QWidget>

#include <optional>
#include <vector>

#include "widgets/panel_templates.h"

class CommandDispatcher;
class QLineEdit;

struct BuiltPanel {
    QWidget *widget = nullptr;
    // The control of each id; owner-drawn placeholders are not built (the
    // main frame puts its display widget there).
    QHash<int, QWidget *> controls;
    // Every control built, with its template entry and its place at scale 1,
    // so the panel can be laid out again at another scale.
    struct Placed {
        QWidget *widget = nullptr;
        const ControlTemplate *control = nullptr;
        QRect place;
    };
    std::vector<Placed> placed;
    QSize baseSize;
    qreal scale = 1.0;

    template <typename T> T *control(int id) const { return qobject_cast<T *>(controls.value(id)); }
};

// Names a control that shows a command (or a control with texts of its
// own) for screen readers: the name of commandAccessibleName, the prompt
// as the description.
void setCommandAccessibility(QWidget *control, int id);

// True when the control of this template entry is a command button or box.
bool isCommandControl(const ControlTemplate &control);

// The pixels a line edit has for its text: its contents less the frame and
// the margins the edit keeps on both sides.
int lineEditTextWidth(const QLineEdit *edit);

// The width a text control (label or check box) has for its text.
int textControlRoom(const QWidget *control);

// font, narrowed (by its stretch) just enough that every one of texts fits
// width pixels; font itself when they fit already.
QFont fontFittingWidth(const QFont &font, const QStringList &texts, int width);

// The pixel size of the templates' dialog font at scale 1.
inline constexpr int kPanelFontPixels = 11;

// The scale at which a panel of base size fills available, its aspect kept;
// never below 1, so the panel's smallest size is its template's.
qreal panelScaleFor(QSize base, QSize available);
// A rectangle at scale 1 laid out at scale: each edge scaled and rounded
// on its own, so neighbours still meet. At scale 1 it is rect itself.
QRect scaledRect(const QRect &rect, qreal scale);
QSize scaledSize(QSize size, qreal scale);
// A panel point back at scale 1 (the pixel it lies in).
QPoint unscaledPoint(QPoint point, qreal scale);
// The templates' dialog font at scale.
QFont panelFont(qreal scale);

// A panel's size rule: fixed at base grown by fixedScale, or without one
// from base up to any size.
void setPanelSize(QWidget *panel, QSize base, std::optional<qreal> fixedScale);

// Lays the panel's controls out again at scale: places, fonts and picture
// sizes grow together. The widget gets the scaled size.
void scalePanel(BuiltPanel &panel, qreal scale);

BuiltPanel buildPanel(const PanelTemplate &panel, CommandDispatcher &commands, QWidget *parent = nullptr);
