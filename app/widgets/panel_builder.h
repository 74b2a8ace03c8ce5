// Builds a docked panel's controls from its template, each at its place.
// Controls that carry a command show that command's QAction, so the panel,
// the menus and the toolbars agree on enabling and check marks.
#pragma once

#include <QHash>
#include <QWidget>

#include "widgets/panel_templates.h"

class CommandDispatcher;
class QLineEdit;

struct BuiltPanel {
    QWidget *widget = nullptr;
    // The control of each id; owner-drawn placeholders are not built (the
    // main frame puts its display widget there).
    QHash<int, QWidget *> controls;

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

BuiltPanel buildPanel(const PanelTemplate &panel, CommandDispatcher &commands, QWidget *parent = nullptr);
