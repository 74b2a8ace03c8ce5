// Builds a docked panel's controls from its template, each at its place.
// Controls that carry a command show that command's QAction, so the panel,
// the menus and the toolbars agree on enabling and check marks.
#pragma once

#include <QHash>
#include <QWidget>

#include "widgets/panel_templates.h"

class CommandDispatcher;

struct BuiltPanel {
    QWidget *widget = nullptr;
    // The control of each id; owner-drawn placeholders are not built (the
    // main frame puts its display widget there).
    QHash<int, QWidget *> controls;

    template <typename T> T *control(int id) const { return qobject_cast<T *>(controls.value(id)); }
};

// True when the control of this template entry is a command button or box.
bool isCommandControl(const ControlTemplate &control);

BuiltPanel buildPanel(const PanelTemplate &panel, CommandDispatcher &commands, QWidget *parent = nullptr);
