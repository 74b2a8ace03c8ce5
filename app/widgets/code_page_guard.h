// Text fields whose contents go into files in Windows-1252: a character the
// code page cannot hold is refused as it is typed or pasted, and a notice
// says which one, instead of turning into "?" at the next save. The sharp
// and flat signs are let through: they are stored as "#" and "b".
#pragma once

#include <QString>

class QLabel;
class QLineEdit;
class QPlainTextEdit;

// What the notice says about character.
QString refusedCharacterNotice(const QString &character);

// Whether the code page holds every character of text; when not, notice
// (may be null) names the first it lacks.
bool codePageKeeps(const QString &text, QLabel *notice);

// Refuses what field cannot keep; notice (may be null) shows why.
void guardCodePage(QLineEdit *field, QLabel *notice);
void guardCodePage(QPlainTextEdit *field, QLabel *notice);
