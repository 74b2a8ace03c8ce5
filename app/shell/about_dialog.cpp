/*
 * Builds the fixed-size About box by hand: every child is placed at a position given in dialog
 * units and converted to pixels, without a layout. The caller supplies both system figures as
 * finished text, so the dialog queries nothing itself and its figures do not change while it is
 * open. The two labels kept as members serve the text getters.
 */
#include "about_dialog.h"

#include "res/ids.h"
#include "res/pictures.h"
#include "widgets/panel_templates.h"

#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QPushButton>

namespace {

QRect du(int x, int y, int width, int height) {
    return dialogUnitsToPixels({x, y, width, height});
}

// Vertical centring is added here, so callers pass only a horizontal alignment.
QLabel *label(QWidget *parent, const QString &text, const QRect &place,
              Qt::Alignment alignment = Qt::AlignLeft) {
    auto *l = new QLabel(text, parent);
    l->setGeometry(place);
    l->setAlignment(alignment | Qt::AlignVCenter);
    return l;
}

} // namespace

CAboutDlg::CAboutDlg(const QString &memoryText, const QString &diskText, QWidget *parent) : QDialog(parent) {
    initQuorResources();
    setFont(dialogFont());
    setWindowTitle(QStringLiteral("About Quor"));
    setFixedSize(dialogUnitsToPixelsX(217), dialogUnitsToPixelsY(138));

    auto *frame = new QGroupBox(this);
    frame->setGeometry(du(7, 7, 203, 39));

    const QPixmap icon = QIcon(iconPicture(IDI_QUOR)).pixmap(32, 32);
    for (const int x : {15, 180}) {
        auto *picture = new QLabel(this);
        picture->setPixmap(icon);
        // Only the corner is converted from dialog units, hence the zero width and height; the
        // label stays 32 by 32 pixels to match the pixmap, whatever the font's size.
        picture->setGeometry(QRect(du(x, 17, 0, 0).topLeft(), QSize(32, 32)));
    }
    QLabel *name = label(this, QStringLiteral("Quor"), du(93, 18, 40, 8));
    // Changes a copy of the label's own font, so that only the weight differs from the dialog
    // font.
    QFont bold = name->font();
    bold.setBold(true);
    name->setFont(bold);
    // The program is built for the machine it runs on, not for 32 bits.
    label(this, QStringLiteral("Velisto Version 2.0"), du(54, 28, 120, 8));

    label(this, QStringLiteral("Chords, scales and chord sequences for guitarists."), du(7, 52, 203, 8),
          Qt::AlignHCenter);
    label(this, QStringLiteral("Built with Qt for Linux. Play it loud!"), du(7, 67, 203, 8),
          Qt::AlignHCenter);

    auto *info = new QGroupBox(QStringLiteral("System info"), this);
    info->setGeometry(du(7, 90, 164, 41));
    // A bare figure says nothing: the line names what it counts.
    m_memory = label(this, QStringLiteral("Physical memory: ") + memoryText, du(15, 103, 147, 8));
    m_memory->setObjectName(QStringLiteral("memory"));
    m_disk = label(this, diskText, du(15, 116, 147, 8));
    m_disk->setObjectName(QStringLiteral("disk"));

    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setGeometry(du(178, 94, 32, 37));
    // Enter presses this button too, and accept() closes the dialog.
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

// Returns the whole line as shown, with the "Physical memory: " prefix, not the bare figure given
// to the constructor.
QString CAboutDlg::memoryText() const {
    return m_memory->text();
}

QString CAboutDlg::diskText() const {
    return m_disk->text();
}
