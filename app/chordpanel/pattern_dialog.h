// "Pattern settings": edits one strum pattern, the live one or the pattern
// of a chord in a sequence, and loads and saves single patterns as ".ptn"
// files. The caller gets the edited pattern after OK and its own back after
// Cancel.
#pragma once

#include <QDialog>
#include <QListWidget>
#include <QString>

#include <functional>

#include "data/strum_pattern.h"

class QComboBox;

// A request for a file name; the answer is empty when the user cancels.
struct PatternFileRequest {
    enum class Kind { Open, Save };
    Kind kind;
    QString title;
    QString filter;
    QString defaultSuffix;
};
using PatternFileAsker = std::function<QString(QWidget *parent, const PatternFileRequest &request)>;

// The standard file dialog, starting in the current folder; saving asks
// before replacing a file, opening wants an existing one.
QString askPatternFileName(QWidget *parent, const PatternFileRequest &request);

// The grid list: several selections, each a sounding cell, six items a
// column, columns side by side with a horizontal scroll bar.
class PatternGridList : public QListWidget {
    Q_OBJECT
public:
    explicit PatternGridList(QWidget *parent = nullptr);
    QSize sizeHint() const override;
};

class CPatternDlg : public QDialog {
    Q_OBJECT
public:
    explicit CPatternDlg(const StrumPattern &pattern, QWidget *parent = nullptr);

    // After OK the working pattern, else the pattern passed in.
    const StrumPattern &result() const { return m_result; }
    const StrumPattern &workingPattern() const { return m_working; }

    void setFileAsker(PatternFileAsker asker) { m_askFileName = std::move(asker); }

    PatternGridList *grid() const { return m_grid; }
    QComboBox *lengthList() const { return m_length; }

    // The buttons' actions.
    void newPattern();
    void loadPattern();
    void savePattern();

    void accept() override;

private:
    void fillGrid();
    void selectLengthEntry();
    void lengthChosen(int entry);
    void gridSelectionChanged(const QItemSelection &selected, const QItemSelection &deselected);

    StrumPattern m_result;
    StrumPattern m_working;
    PatternGridList *m_grid;
    QComboBox *m_length;
    PatternFileAsker m_askFileName = askPatternFileName;
    bool m_filling = false;
};

// Runs the dialog modally on pattern; afterwards pattern holds the result.
// Returns whether OK closed it.
bool editStrumPattern(StrumPattern &pattern, QWidget *parent = nullptr);
