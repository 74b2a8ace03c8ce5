/*
 * Shows the tip of the day on a black area the dialog paints itself, with the text in a label
 * above it. m_tips supplies the text and the start-up choice: the constructor shows its current
 * tip, Next Tip has it read another, and Close stores the checkbox.
 */
#include "tip_dialog.h"

#include "res/ids.h"
#include "res/pictures.h"
#include "widgets/panel_templates.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace {

QRect du(int x, int y, int width, int height) {
    return dialogUnitsToPixels({x, y, width, height});
}

} // namespace

CTipDlg::CTipDlg(Profile &profile, const QString &tipsPath, QWidget *parent)
    : QDialog(parent), m_tips(profile, tipsPath), m_pictureArea(du(20, 17, 190, 111)) {
    initQuorResources();
    setFont(dialogFont());
    m_bulb.load(bitmapPicture(IDB_TIP_BULB));
    setWindowTitle(QStringLiteral("Tip of the Day"));
    setFixedSize(dialogUnitsToPixelsX(231), dialogUnitsToPixelsY(164));

    auto *frame = new QFrame(this);
    frame->setFrameStyle(QFrame::Box | QFrame::Sunken);
    frame->setGeometry(du(12, 11, 207, 123));

    m_text = new QLabel(this);
    m_text->setObjectName(QStringLiteral("tipText"));
    // Lies inside m_pictureArea: in dialog units it ends at 28 + 177 = 205 and 63 + 60 = 123, the
    // area at 210 and 128.
    m_text->setGeometry(du(28, 63, 177, 60));
    m_text->setWordWrap(true);
    m_text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Keeps Qt from taking a tip that looks like markup for rich text.
    m_text->setTextFormat(Qt::PlainText);
    QPalette green = m_text->palette();
    green.setColor(QPalette::WindowText, QColor(20, 170, 0));
    green.setColor(QPalette::Window, Qt::black);
    m_text->setPalette(green);
    m_text->setText(m_tips.tipText());

    m_startup = new QCheckBox(QStringLiteral("&Show Tips on StartUp"), this);
    m_startup->setGeometry(du(13, 146, 85, 10));
    m_startup->setChecked(m_tips.showAtStartup());

    m_next = new QPushButton(QStringLiteral("&Next Tip"), this);
    m_next->setGeometry(du(109, 143, 50, 14));
    // Keeps Enter on Close: an auto-default button would become the default while it has the
    // focus.
    m_next->setAutoDefault(false);
    m_next->setEnabled(m_tips.isOpen());
    connect(m_next, &QPushButton::clicked, this, &CTipDlg::showNextTip);

    auto *close = new QPushButton(QStringLiteral("&Close"), this);
    close->setGeometry(du(168, 143, 50, 14));
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &CTipDlg::accept);
}

QString CTipDlg::tipText() const {
    return m_text->text();
}

// The box is read here and not when it is clicked; the choice must be set in m_tips before it is
// stored.
void CTipDlg::accept() {
    m_tips.setShowAtStartup(m_startup->isChecked());
    m_tips.storeShowAtStartup();
    QDialog::accept();
}

void CTipDlg::paintEvent(QPaintEvent *event) {
    QDialog::paintEvent(event);
    QPainter painter(this);
    // Child widgets paint after their parent, so the label's text lands on top of this black.
    painter.fillRect(m_pictureArea, Qt::black);
    if (m_bulb.isValid()) {
        // As wide as the area but only as high as the picture itself, so the picture is scaled in
        // width alone.
        const QRect banner(m_pictureArea.topLeft(),
                           QSize(m_pictureArea.width(), m_bulb.defaultSize().height()));
        m_bulb.render(&painter, banner);
    }
}

void CTipDlg::showNextTip() {
    m_tips.readNextTip();
    m_text->setText(m_tips.tipText());
}
