// The panels as a user reads them: every text against the box it is drawn
// in, in the panel's fonts; boxes without text show their whole indicator;
// the lock button tells locked from unlocked.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOption>

#include "core/command_dispatcher.h"
#include "fret_bar_fixture.h"
#include "fretboard/fret_bar.h"
#include "fretboard/fretboard_model.h"
#include "qt_test_app.h"
#include "res/ids.h"
#include "widgets/panel_builder.h"

namespace {

const auto &kQtApp = testAppEnvironment<QApplication>();

int checkBoxTextRoom(const QCheckBox *box) {
    QStyleOptionButton option;
    option.initFrom(box);
    option.rect = box->rect();
    option.text = box->text();
    return box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box).width();
}

} // namespace

TEST(PanelTextFit, EveryCaptionAndCheckBoxTextFitsItsBox) {
    for (const PanelTemplate *panel : {&chordPanelTemplate(), &fretPanelTemplate()}) {
        SCOPED_TRACE(panel->id);
        CommandDispatcher commands;
        BuiltPanel built = buildPanel(*panel, commands);
        int texts = 0;
        for (const QLabel *label : built.widget->findChildren<QLabel *>()) {
            if (label->text().isEmpty())
                continue; // the tracing picture
            ++texts;
            EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->contentsRect().width())
                << label->text().toStdString();
        }
        for (QCheckBox *box : built.widget->findChildren<QCheckBox *>()) {
            if (box->text().isEmpty()) {
                // Its whole indicator: the right border column looks like the left one.
                const QImage image = box->grab().toImage();
                int right = image.width() - 1;
                while (right > 0 && image.pixel(right, image.height() / 2) == image.pixel(right, 0))
                    --right; // past any background the box keeps on its right
                int differing = 0;
                for (int y = 3; y < image.height() - 3; ++y)
                    differing += image.pixel(0, y) != image.pixel(right, y) ? 1 : 0;
                EXPECT_EQ(differing, 0) << "box at " << box->geometry().x() << ", " << box->width() << " wide";
                continue;
            }
            ++texts;
            EXPECT_LE(box->fontMetrics().horizontalAdvance(box->text()), checkBoxTextRoom(box))
                << box->text().toStdString();
        }
        EXPECT_GE(texts, 1);
    }
}

TEST(PanelTextFit, ThePositionBoxesStayInsideTheirGroupAndInOrder) {
    CommandDispatcher commands;
    BuiltPanel built = buildPanel(chordPanelTemplate(), commands);
    QRect group;
    for (const QGroupBox *box : built.widget->findChildren<QGroupBox *>())
        if (box->title() == QStringLiteral("Positions"))
            group = box->geometry();
    ASSERT_FALSE(group.isEmpty());
    int lastLeft = -1;
    for (int k = 1; k <= 8; ++k) {
        const QWidget *box = built.controls.value(positionCommandId(k));
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(group.contains(box->geometry())) << k;
        EXPECT_GT(box->x(), lastLeft) << k;
        lastLeft = box->x();
    }
}

TEST(PanelTextFit, TheTracingBoxHoldsItsLongestText) {
    FretBarFixture f;
    CFretBar &bar = f.bar();
    const QLineEdit *edit = bar.tracingBox();
    ASSERT_NE(edit, nullptr);
    const QStringList texts = allTracingTexts();
    EXPECT_TRUE(texts.contains(QStringLiteral("str: Hi E - fr: 21 - note: C#\\Db")));
    EXPECT_TRUE(texts.contains(QStringLiteral("No string selected")));
    QString longest;
    for (const QString &text : texts)
        if (edit->fontMetrics().horizontalAdvance(text) > edit->fontMetrics().horizontalAdvance(longest))
            longest = text;
    // The edit's frame and its own margins take their share of the box.
    EXPECT_LE(edit->fontMetrics().horizontalAdvance(longest), lineEditTextWidth(edit)) << longest.toStdString();
    EXPECT_LT(lineEditTextWidth(edit), edit->width());
    // Fitting narrows the face no more than it must: one step wider is too wide.
    if (edit->font().stretch() != 0 && edit->font().stretch() < 100) {
        QFont wider = edit->font();
        wider.setStretch(edit->font().stretch() + 1);
        int widest = 0;
        for (const QString &text : texts)
            widest = std::max(widest, QFontMetrics(wider).horizontalAdvance(text));
        EXPECT_GT(widest, lineEditTextWidth(edit));
    }
}

TEST(PanelTextFit, TheLockButtonShowsAnOpenAndAClosedPadlock) {
    FretBarFixture f;
    f.bar(); // the panel gives its commands their icons
    const QIcon icon = f.commands.action(ID_FRET_LOCK_CONFIG)->icon();
    const QImage unlocked = icon.pixmap(QSize(16, 16), QIcon::Normal, QIcon::Off).toImage();
    const QImage locked = icon.pixmap(QSize(16, 16), QIcon::Normal, QIcon::On).toImage();
    ASSERT_FALSE(unlocked.isNull());
    ASSERT_FALSE(locked.isNull());
    EXPECT_NE(unlocked, locked);
}
