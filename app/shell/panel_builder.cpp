/*
 * Builds a panel widget from a template of controls placed in dialog units. buildPanel makes the
 * container, has makeControl create a widget for each template entry, then places it and records
 * it under its id. Command controls are tied to the dispatcher's shared QActions, so a click runs
 * the command and the action's state shows in the control.
 */
#include "panel_builder.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QFrame>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QToolButton>

#include "res/ids.h"
#include "res/picture_icons.h"
#include "res/pictures.h"
#include "shell/command_dispatcher.h"
#include "shell/command_table.h"

namespace {

// A negative id means no picture and gives a null icon. The leading :: reaches the global function
// of the same name.
QIcon pictureIcon(int bitmapId) { return bitmapId >= 0 ? ::pictureIcon(bitmapPicture(bitmapId)) : QIcon(); }

void setPromptAndTip(QWidget *w, int id) {
    if (const CommandStrings *s = findCommandStrings(id)) {
        w->setStatusTip(s->prompt);
        w->setToolTip(s->toolTip);
    }
}

// A plain check box that shows a command: a click carries the command out,
// the action's state (enabled, checked) is mirrored back.
QCheckBox *commandCheckBox(QAction *action, const QString &text, QWidget *parent) {
    auto *box = new QCheckBox(text, parent);
    const auto mirror = [box, action] {
        // setChecked would otherwise emit toggled, though the user changed nothing.
        const QSignalBlocker block(box);
        box->setEnabled(action->isEnabled());
        box->setChecked(action->isChecked());
    };
    // With the box as receiver the connection ends when the box is destroyed, so a longer-lived
    // action cannot call into a deleted box.
    QObject::connect(action, &QAction::changed, box, mirror);
    // The click has already flipped the box, but the command may leave the action as it was, and
    // then no changed signal comes. The explicit mirror puts the tick back in line with the
    // action.
    QObject::connect(box, &QCheckBox::clicked, action, [action, mirror] {
        action->trigger();
        mirror();
    });
    mirror();
    return box;
}

QWidget *makeControl(const ControlTemplate &c, CommandDispatcher &commands, QWidget *parent) {
    switch (c.kind) {
    case ControlKind::OwnerDrawnButton:
        // Null tells buildPanel to skip the entry, so it gets no widget and no place in the
        // controls.
        return nullptr;
    case ControlKind::DropDownList: {
        auto *box = new QComboBox(parent);
        box->setMaxVisibleItems(12);
        return box;
    }
    case ControlKind::CheckBox:
        return commandCheckBox(commands.action(c.id), c.text, parent);
    case ControlKind::PushLikeCheckBox:
    case ControlKind::BitmapButton: {
        QAction *action = commands.action(c.id);
        // The action is shared by everything that shows the command, so an icon it already has is
        // kept.
        if (action->icon().isNull())
            action->setIcon(pictureIcon(c.image));
        auto *button = new QToolButton(parent);
        button->setDefaultAction(action);
        button->setAutoRaise(false);
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
        return button;
    }
    case ControlKind::Edit: {
        auto *edit = new QLineEdit(parent);
        edit->setReadOnly(true);
        return edit;
    }
    case ControlKind::GroupBox:
        return new QGroupBox(c.text, parent);
    case ControlKind::Picture: {
        auto *label = new QLabel(parent);
        label->setPixmap(::pictureIcon(bitmapPicture(c.image)).pixmap(dialogUnitsToPixels(c.place).size()));
        return label;
    }
    case ControlKind::Label: {
        auto *label = new QLabel(c.text, parent);
        label->setEnabled(false);
        return label;
    }
    case ControlKind::VerticalLine: {
        auto *line = new QFrame(parent);
        line->setFrameShape(QFrame::VLine);
        line->setFrameShadow(QFrame::Sunken);
        return line;
    }
    }
    return nullptr;
}

} // namespace

// These are the kinds for which makeControl asks the dispatcher for an action; keep the two lists
// in step.
bool isCommandControl(const ControlTemplate &control) {
    switch (control.kind) {
    case ControlKind::CheckBox:
    case ControlKind::PushLikeCheckBox:
    case ControlKind::BitmapButton:
        return true;
    default:
        return false;
    }
}

BuiltPanel buildPanel(const PanelTemplate &panel, CommandDispatcher &commands, QWidget *parent) {
    initQuorResources();
    BuiltPanel built;
    built.widget = new QWidget(parent);
    built.widget->setFixedSize(panelSizeInPixels(panel));
    // The templates' 8-point dialog font, so texts fit their places.
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    // A pixel size keeps the text the same height at any screen resolution: 8 points at 96 dpi are
    // 8 * 96 / 72 = 10.67, rounded to 11.
    font.setPixelSize(11);
    built.widget->setFont(font);
    // Group boxes first, so the controls they frame lie above them.
    for (int pass = 0; pass < 2; ++pass) {
        for (const ControlTemplate &c : panel.controls) {
            // Pass 0 keeps only group boxes and pass 1 only the rest; Qt stacks later siblings on
            // top.
            if ((c.kind == ControlKind::GroupBox) != (pass == 0))
                continue;
            QWidget *w = makeControl(c, commands, built.widget);
            if (w == nullptr)
                continue;
            QRect place = dialogUnitsToPixels(c.place);
            if (c.kind == ControlKind::DropDownList)
                place.setHeight(w->sizeHint().height()); // the template height is the open list's
            w->setGeometry(place);
            // The icon is 4 pixels smaller each way than its button: a 24 by 24 button gets a 20
            // by 20 icon, leaving 2 pixels on each side.
            if (c.kind == ControlKind::BitmapButton || c.kind == ControlKind::PushLikeCheckBox)
                static_cast<QToolButton *>(w)->setIconSize(place.size() - QSize(4, 4));
            // A control without an id is still shown and owned by the panel, but cannot be looked
            // up in the result.
            if (c.id != ID_NONE) {
                setPromptAndTip(w, c.id);
                built.controls.insert(c.id, w);
            }
        }
    }
    return built;
}
