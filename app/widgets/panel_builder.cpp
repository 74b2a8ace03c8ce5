/*
 * Turns a panel template into live Qt widgets and lays them out at a chosen scale. buildPanel
 * creates the widgets through makeControl, ties the command controls to the dispatcher's QActions,
 * and records every widget with its template entry and its unscaled place. scalePanel then works
 * out geometry, fonts and pictures from those records, so repeated scaling starts from the same
 * places and rounding errors do not pile up. The helpers for scale, rectangles and text width keep
 * no state, so a panel's layout depends on its BuiltPanel and the scale alone.
 */
#include "widgets/panel_builder.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QFrame>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOption>
#include <QStylePainter>
#include <QToolButton>

#include <algorithm>
#include <cmath>

#include "core/command_dispatcher.h"
#include "core/command_table.h"
#include "res/ids.h"
#include "res/picture_icons.h"
#include "res/pictures.h"

namespace {

// A negative id, the template's "no picture", gives a null icon; other ids go through the global
// pictureIcon.
QIcon pictureIcon(int bitmapId) { return bitmapId >= 0 ? ::pictureIcon(bitmapPicture(bitmapId)) : QIcon(); }

// An id without strings leaves the tips as they are, but the accessible name is still tried, since
// it is looked up separately.
void setPromptAndTip(QWidget *w, int id) {
    if (const CommandStrings *s = findCommandStrings(id)) {
        w->setStatusTip(s->prompt);
        w->setToolTip(s->toolTip);
    }
    setCommandAccessibility(w, id);
}

// A check box with no text is all indicator. Half dialog units round some
// of them a pixel narrower than the style's indicator, which would cut its
// right border: the indicator is drawn to the box's own size instead.
class IndicatorCheckBox : public QCheckBox {
public:
    using QCheckBox::QCheckBox;

protected:
    void paintEvent(QPaintEvent *) override {
        QStylePainter painter(this);
        QStyleOptionButton option;
        initStyleOption(&option);
        // The square is the smallest of the style's width and the box's two sides. With a style
        // width of 15, a box 13 wide and 14 high gets a 13 pixel square at the top, as (14 - 13) /
        // 2 is 0.
        const int natural = style()->pixelMetric(QStyle::PM_IndicatorWidth, &option, this);
        const int side = std::min({natural, width(), height()});
        option.rect = QRect(0, (height() - side) / 2, side, side);
        painter.drawPrimitive(QStyle::PE_IndicatorCheckBox, option);
    }
    // The indicator is not drawn where the style would put it, so the whole box takes the click
    // instead of the style's own area.
    bool hitButton(const QPoint &pos) const override { return rect().contains(pos); }
};

// A plain check box that shows a command: a click carries the command out,
// the action's state (enabled, checked) is mirrored back.
QCheckBox *commandCheckBox(QAction *action, const QString &text, QWidget *parent) {
    auto *box = text.isEmpty() ? new IndicatorCheckBox(parent) : new QCheckBox(text, parent);
    // Copies the action's state into the box. The blocker keeps setChecked from sending toggled,
    // so mirroring can't look like a change made by the user.
    const auto mirror = [box, action] {
        const QSignalBlocker block(box);
        box->setEnabled(action->isEnabled());
        box->setChecked(action->isChecked());
    };
    QObject::connect(action, &QAction::changed, box, mirror);
    // The box has already flipped itself when clicked arrives. Mirroring after the trigger puts it
    // back to the action's state, which matters when the command leaves the check mark unchanged
    // and the action sends no changed signal.
    QObject::connect(box, &QCheckBox::clicked, action, [action, mirror] {
        action->trigger();
        mirror();
    });
    mirror();
    return box;
}

// Makes the widget for one template entry, owned by parent and not yet placed or sized. Null means
// nothing is to be built, and buildPanel skips the entry.
QWidget *makeControl(const ControlTemplate &c, CommandDispatcher &commands, QWidget *parent) {
    switch (c.kind) {
    case ControlKind::OwnerDrawnButton:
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
        // The action is shared with other places that show the command, so an icon it already has
        // is kept; the template's picture fills in when there is none.
        if (action->icon().isNull())
            action->setIcon(pictureIcon(c.image));
        auto *button = new QToolButton(parent);
        // The default action supplies the icon, enabling and check mark and is triggered by a
        // click, so these buttons need no mirroring like commandCheckBox.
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
    case ControlKind::Picture:
        return new QLabel(parent); // its picture comes with its size
    case ControlKind::Label: {
        auto *label = new QLabel(c.text, parent);
        // Disabling the label gives it the style's greyed text; it takes no input anyway.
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

void setCommandAccessibility(QWidget *control, int id) {
    const QString name = commandAccessibleName(id);
    // Without a name the control keeps whatever accessible texts it had, description included.
    if (name.isEmpty())
        return;
    control->setAccessibleName(name);
    if (const CommandStrings *s = findCommandStrings(id))
        control->setAccessibleDescription(s->prompt);
}

// QLineEdit's own initStyleOption is protected, so the option is filled by hand here. With
// contents 100 pixels wide and no text margins the result is 96.
int lineEditTextWidth(const QLineEdit *edit) {
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.rect = edit->rect();
    option.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit) : 0;
    option.midLineWidth = 0;
    option.features = QStyleOptionFrame::None;
    const QRect contents = edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit);
    const QMargins margins = edit->textMargins();
    // QLineEdit keeps two pixels clear on either side of its text.
    constexpr int kEditSideMargin = 2;
    return contents.width() - margins.left() - margins.right() - 2 * kEditSideMargin;
}

// Reads the control's current geometry, so the control must have been given its place first. For a
// check box the style takes off the indicator and its spacing.
int textControlRoom(const QWidget *control) {
    if (const auto *box = qobject_cast<const QCheckBox *>(control)) {
        QStyleOptionButton option;
        option.initFrom(box);
        option.rect = box->rect();
        option.text = box->text();
        return box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box).width();
    }
    if (const auto *label = qobject_cast<const QLabel *>(control))
        return label->contentsRect().width();
    return control->width();
}

// Binary search over stretches 50 to 99. If 80 is the widest that fits, the tries are 75, 87, 81,
// 78, 79 and 80. Stretch 50 is the floor and is taken untested, so very long texts can still be
// wider than width.
QFont fontFittingWidth(const QFont &font, const QStringList &texts, int width) {
    const auto widest = [&texts](const QFont &f) {
        const QFontMetrics metrics(f);
        int w = 0;
        for (const QString &text : texts)
            w = std::max(w, metrics.horizontalAdvance(text));
        return w;
    };
    if (widest(font) <= width)
        return font;
    // The advance grows with the stretch: find the widest stretch that fits.
    QFont fitted = font;
    int low = 50;
    int high = 99;
    while (low < high) {
        // Rounding up makes mid greater than low, so low = mid always advances; rounding down
        // would loop forever once high is low + 1.
        const int mid = (low + high + 1) / 2;
        fitted.setStretch(mid);
        if (widest(fitted) <= width)
            low = mid;
        else
            high = mid - 1;
    }
    // The last stretch tried may have been one that was too wide, so the result is set again from
    // low.
    fitted.setStretch(low);
    return fitted;
}

// These are the kinds for which makeControl asks the dispatcher for an action.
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

qreal panelScaleFor(QSize base, QSize available) {
    // An empty base would divide by zero below.
    if (base.isEmpty())
        return 1.0;
    // The tighter direction decides. A 251 x 166 base in 502 x 400 allows 2.0 across and about 2.4
    // down, so the scale is 2.0.
    const qreal fit = std::min(static_cast<qreal>(available.width()) / base.width(),
                               static_cast<qreal>(available.height()) / base.height());
    return std::max<qreal>(1.0, fit);
}

QRect scaledRect(const QRect &rect, qreal scale) {
    if (scale == 1.0)
        return rect;
    // At scale 1.5 a rectangle from 3 to 8 gets edges 5 and 12, so it is 7 wide and a neighbour
    // starting at 8 starts at 12. Scaling the width 5 by itself would give 8 and overlap it.
    const auto edge = [scale](int v) { return static_cast<int>(std::lround(v * scale)); };
    const int left = edge(rect.left());
    const int top = edge(rect.top());
    return QRect(left, top, edge(rect.left() + rect.width()) - left, edge(rect.top() + rect.height()) - top);
}

QSize scaledSize(QSize size, qreal scale) { return scaledRect(QRect(QPoint(0, 0), size), scale).size(); }

QPoint unscaledPoint(QPoint point, qreal scale) {
    if (scale == 1.0)
        return point;
    // Floor maps all pixels of an enlarged one back to it: at scale 2, 6 and 7 both give 3. Left
    // of the panel, -1 gives -1, where truncation would give 0 and seem to be inside.
    return QPoint(static_cast<int>(std::floor(point.x() / scale)), static_cast<int>(std::floor(point.y() / scale)));
}

QFont panelFont(qreal scale) {
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    // Qt needs a pixel size above zero, hence the lower bound. At scale 1.5 the 11 pixels become
    // 17.
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(kPanelFontPixels * scale))));
    return font;
}

void setPanelSize(QWidget *panel, QSize base, std::optional<qreal> fixedScale) {
    if (fixedScale) {
        panel->setFixedSize(scaledSize(base, *fixedScale));
        return;
    }
    panel->setMinimumSize(base);
    // Lifts the maximum that an earlier setFixedSize may have left, or the panel could not grow.
    panel->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
}

// Can be called again at any time. For texts the order counts: full font, then geometry, then the
// fitted font, because fitting measures the room the placed widget has.
void scalePanel(BuiltPanel &panel, qreal scale) {
    panel.scale = scale;
    panel.widget->setFixedSize(scaledSize(panel.baseSize, scale));
    const QFont font = panelFont(scale);
    panel.widget->setFont(font);
    for (const BuiltPanel::Placed &p : panel.placed) {
        const ControlTemplate &c = *p.control;
        QWidget *w = p.widget;
        QRect place = scaledRect(p.place, scale);
        // An earlier fitting left the widget a narrowed font of its own, so the panel's font would
        // not fully replace it.
        if ((c.kind == ControlKind::Label || c.kind == ControlKind::CheckBox) && !c.text.isEmpty())
            w->setFont(font);
        if (c.kind == ControlKind::DropDownList)
            place.setHeight(w->sizeHint().height()); // the template height is the open list's
        w->setGeometry(place);
        if ((c.kind == ControlKind::Label || c.kind == ControlKind::CheckBox) && !c.text.isEmpty()) {
            // The templates' widths were made for a narrower face.
            w->setFont(fontFittingWidth(font, {c.text}, textControlRoom(w)));
        }
        // Leaves two pixels on each side for the button's border. The cast holds because
        // makeControl builds a QToolButton for both kinds.
        if (c.kind == ControlKind::BitmapButton || c.kind == ControlKind::PushLikeCheckBox)
            static_cast<QToolButton *>(w)->setIconSize(place.size() - QSize(4, 4));
        if (c.kind == ControlKind::Picture) {
            // Drawn from the picture at the screen's resolution, never a bitmap enlarged.
            auto *label = static_cast<QLabel *>(w);
            const qreal ratio = label->devicePixelRatioF();
            QPixmap picture = ::pictureIcon(bitmapPicture(c.image)).pixmap(place.size() * ratio);
            // Tells the label that the pixmap is in device pixels: at ratio 2 a place 12 wide asks
            // for 24 and still takes up 12 on the panel.
            picture.setDevicePixelRatio(ratio);
            label->setPixmap(picture);
        }
    }
}

BuiltPanel buildPanel(const PanelTemplate &panel, CommandDispatcher &commands, QWidget *parent) {
    initQuorResources();
    BuiltPanel built;
    built.widget = new QWidget(parent);
    built.baseSize = panelSizeInPixels(panel);
    // Group boxes first, so the controls they frame lie above them.
    for (int pass = 0; pass < 2; ++pass) {
        for (const ControlTemplate &c : panel.controls) {
            // Pass 0 skips everything but group boxes, pass 1 skips the group boxes. Siblings made
            // later are stacked above earlier ones.
            if ((c.kind == ControlKind::GroupBox) != (pass == 0))
                continue;
            QWidget *w = makeControl(c, commands, built.widget);
            if (w == nullptr)
                continue;
            // The entry's address is kept, so the template must outlive the BuiltPanel and its
            // control list must not change.
            built.placed.push_back({w, &c, dialogUnitsToPixels(c.place)});
            // Entries with ID_NONE would overwrite one another under one key. They stay out of the
            // lookup but are in placed, so they are still scaled.
            if (c.id != ID_NONE) {
                setPromptAndTip(w, c.id);
                built.controls.insert(c.id, w);
            }
        }
    }
    // The templates' 8-point dialog font, so texts fit their places.
    scalePanel(built, 1.0);
    return built;
}
