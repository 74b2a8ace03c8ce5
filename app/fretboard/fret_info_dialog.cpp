/*
 * Edits a configuration's title and comments in place. The constructor fills the boxes from the
 * configuration, and only accept() writes back, so closing the dialog any other way leaves it as
 * it was. The title is checked on each edit for its characters and its width; one notice label
 * serves both boxes. Comments use line feeds in the editor and carriage return plus line feed in
 * the configuration.
 */
#include "fret_info_dialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QVBoxLayout>
#include <QPointer>
#include <QValidator>

#include "res/ids.h"
#include "widgets/code_page_guard.h"

namespace {

// The title box does not scroll: typing stops when the text fills it, or
// at a character the file's code page cannot keep (notice says which).
class FitsBoxValidator : public QValidator {
public:
    FitsBoxValidator(QLineEdit *box, QLabel *notice) : QValidator(box), m_box(box), m_notice(notice) {}

    // Invalid makes QLineEdit refuse the edit and keep its former text. The width is measured in
    // the box's current font and style, so the limit is in pixels, not characters: contents 326
    // wide without text margins leave room for 322.
    State validate(QString &text, int &) const override {
        if (!codePageKeeps(text, m_notice))
            return Invalid;
        QStyleOptionFrame option;
        option.initFrom(m_box);
        const QRect contents = m_box->style()->subElementRect(QStyle::SE_LineEditContents, &option, m_box);
        const QMargins margins = m_box->textMargins();
        // QLineEdit keeps two pixels clear on either side of the text.
        const int room = contents.width() - margins.left() - margins.right() - 4;
        return m_box->fontMetrics().horizontalAdvance(text) <= room ? Acceptable : Invalid;
    }

private:
    QLineEdit *m_box;
    // The label belongs to the dialog, not to this validator, so the pointer must turn null if the
    // label is destroyed first.
    QPointer<QLabel> m_notice;
};

QString toEditorLines(QString text) {
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

QString toFileLines(QString text) {
    // Pairs are reduced to single line feeds first; otherwise "a\r\nb" would come out as
    // "a\r\r\nb".
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

} // namespace

// The dialog keeps a reference to config, which must outlive it.
CFretInfoDlg::CFretInfoDlg(FretboardConfiguration &config, QWidget *parent)
    : QDialog(parent), m_config(config), m_title(new QLineEdit(this)), m_comments(new QPlainTextEdit(this)) {
    setObjectName(QString::number(IDD_FRET_INFO));
    setWindowTitle(QStringLiteral("Fretboard configuration info"));

    m_title->setObjectName(QString::number(IDC_FRETINFO_TITLE));
    m_title->setFixedWidth(330);
    // Set before the validator is installed, so the stored title goes in without the width check.
    m_title->setText(config.title);
    // Hidden until a character is refused.
    auto *notice = new QLabel(this);
    notice->hide();
    m_title->setValidator(new FitsBoxValidator(m_title, notice));

    m_comments->setObjectName(QString::number(IDC_FRETINFO_COMMENTS));
    m_comments->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_comments->setTabChangesFocus(true);
    m_comments->setFixedSize(330, 160);
    m_comments->setPlainText(toEditorLines(config.comments));
    guardCodePage(m_comments, notice);

    auto *form = new QFormLayout;
    form->addRow(new QLabel(QStringLiteral("Title :"), this), m_title);
    form->addRow(new QLabel(QStringLiteral("Comments :"), this), m_comments);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // accept() is virtual, so this connection reaches the override that stores the texts.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(notice);
    layout->addWidget(buttons);
    // The dialog follows its layout's size hint, so it grows when the hidden notice is shown.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void CFretInfoDlg::accept() {
    // Both texts are stored before the base call, which ends exec() and emits accepted(), so
    // whoever reacts to that finds the new values.
    m_config.title = m_title->text();
    m_config.comments = toFileLines(m_comments->toPlainText());
    QDialog::accept();
}
