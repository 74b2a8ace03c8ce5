#include "widgets/code_page_guard.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextCursor>
#include <QValidator>

#include <algorithm>
#include <memory>

#include "data/archive.h"

namespace {

// The notice stays until another character is refused: it would vanish
// at the next key otherwise, before anyone read it.
void tell(QLabel *notice, const QString &refused) {
    if (notice == nullptr || refused.isEmpty())
        return;
    notice->setText(refusedCharacterNotice(refused));
    notice->show();
}

class CodePageValidator : public QValidator {
public:
    CodePageValidator(QLabel *notice, QObject *parent) : QValidator(parent), m_notice(notice) {}

    State validate(QString &input, int &) const override { return codePageKeeps(input, m_notice) ? Acceptable : Invalid; }

private:
    QPointer<QLabel> m_notice;
};

} // namespace

QString refusedCharacterNotice(const QString &character) {
    return QStringLiteral("The character \"%1\" cannot be kept in the file.").arg(character);
}

bool codePageKeeps(const QString &text, QLabel *notice) {
    const QString refused = firstCharacterNotInWindows1252(text);
    tell(notice, refused);
    return refused.isEmpty();
}

void guardCodePage(QLineEdit *field, QLabel *notice) {
    field->setValidator(new CodePageValidator(notice, field));
}

void guardCodePage(QPlainTextEdit *field, QLabel *notice) {
    // A plain text field has no validator: an edit that brings in a refused
    // character is taken back at once.
    auto accepted = std::make_shared<QString>(field->toPlainText());
    auto restoring = std::make_shared<bool>(false);
    QPointer<QLabel> shown(notice);
    QObject::connect(field, &QPlainTextEdit::textChanged, field, [field, accepted, restoring, shown] {
        if (*restoring)
            return;
        const QString text = field->toPlainText();
        const QString refused = firstCharacterNotInWindows1252(text);
        tell(shown, refused);
        if (refused.isEmpty()) {
            *accepted = text;
            return;
        }
        // The cursor goes back to where the refused text began.
        const int added = static_cast<int>(text.size() - accepted->size());
        const int position = std::max(0, field->textCursor().position() - std::max(0, added));
        *restoring = true;
        field->setPlainText(*accepted);
        *restoring = false;
        QTextCursor cursor = field->textCursor();
        cursor.setPosition(std::min<int>(position, static_cast<int>(accepted->size())));
        field->setTextCursor(cursor);
    });
}
