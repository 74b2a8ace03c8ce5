// The sequence properties sheet: a modal "Sequence properties..." dialog
// with the pages "Title", "Sequence player", "Chord aspect" and "Colors".
// The pages edit a working copy (the defaults of new sequences and four
// working texts), which the Properties command loads from the document
// before and copies back after, whichever button closed the sheet.
#pragma once

#include <QDialog>

#include <array>
#include <functional>

#include "sequence/seqset_pages.h"

class AppState;
class CMidiOut;
class CQuorDoc;
class QTabWidget;
class SequenceTestMelody;

class CSequenceSheet : public QDialog {
    Q_OBJECT
public:
    enum Page { TitlePage, PlayerPage, AspectPage, ColoursPage };

    // Opens on the first page. The pages are made here, so the "Chord
    // aspect" page takes its live values from the working copy as it is now.
    CSequenceSheet(SequenceSettings &working, SequenceTexts &texts, CMidiOut &midi,
                   SequenceTestMelody &melody, QWidget *owner = nullptr);

    void setCurrentPage(Page page);
    QTabWidget *tabs() const { return m_tabs; }
    SeqSetTitle *titlePage() const { return m_title; }
    SeqSetPlay *playerPage() const { return m_player; }
    SeqSetView *aspectPage() const { return m_aspect; }
    SeqSetColor *coloursPage() const { return m_colours; }
    // Whether the page has been shown (and so runs its OK step).
    bool wasShown(Page page) const { return m_shown[page]; }

    // OK: the OK step of every page that was shown, in page order.
    void accept() override;

private:
    void pageActivated(int index);
    SequencePage *page(int index) const;

    QTabWidget *m_tabs;
    SeqSetTitle *m_title;
    SeqSetPlay *m_player;
    SeqSetView *m_aspect;
    SeqSetColor *m_colours;
    std::array<bool, 4> m_shown{};
};

// The document's four texts and its settings into the working copy.
void loadSequenceWorkingCopy(const CQuorDoc &doc, SequenceSettings &working, SequenceTexts &texts);
// The working copy back into the document; true when anything changed,
// and the document is then marked modified.
bool storeSequenceWorkingCopy(CQuorDoc &doc, const SequenceSettings &working, const SequenceTexts &texts);


// The Properties command (ID_SEQ_PROPERTIES): loads the working copy (the state's
// defaults of new sequences) from the document, runs the sheet modally
// (through run when given, for tests), copies the working copy back and
// returns whether the document changed. The caller then refreshes the view
// (OnInitialUpdate) whatever the answer.
bool runSequenceProperties(CQuorDoc &doc, AppState &state, CMidiOut &midi, SequenceTestMelody &melody,
                           QWidget *owner, const std::function<void(CSequenceSheet &)> &run = {});
