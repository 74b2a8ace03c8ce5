#include "sequence/sequence_properties.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "data/archive.h"
#include "data/quor_doc.h"
#include "res/ids.h"
#include "sequence/sequence_key.h"
#include "settings/app_state.h"
#include "settings/sequence_defaults_store.h"
#include "widgets/dialog_buttons.h"

CSequenceSheet::CSequenceSheet(SequenceSettings &working, SequenceTexts &texts, CMidiOut &midi,
                               SequenceTestMelody &melody, QWidget *owner)
    : QDialog(owner) {
    setWindowTitle(QStringLiteral("Sequence properties..."));
    m_tabs = new QTabWidget;
    m_title = new SeqSetTitle(texts);
    m_player = new SeqSetPlay(working, midi, melody);
    m_aspect = new SeqSetView(working);
    m_colours = new SeqSetColor(working);
    m_tabs->addTab(m_title, QStringLiteral("Title"));
    m_tabs->addTab(m_player, QStringLiteral("Sequence player"));
    m_tabs->addTab(m_aspect, QStringLiteral("Chord aspect"));
    m_tabs->addTab(m_colours, QStringLiteral("Colors"));
    m_tabs->setCurrentIndex(TitlePage);
    pageActivated(TitlePage);
    connect(m_tabs, &QTabWidget::currentChanged, this, &CSequenceSheet::pageActivated);

    QDialogButtonBox *buttons = makeOkCancelButtons(this);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

SequencePage *CSequenceSheet::page(int index) const {
    switch (index) {
    case TitlePage:
        return m_title;
    case PlayerPage:
        return m_player;
    case AspectPage:
        return m_aspect;
    case ColoursPage:
        return m_colours;
    default:
        return nullptr;
    }
}

void CSequenceSheet::setCurrentPage(Page p) {
    m_tabs->setCurrentIndex(p);
}

void CSequenceSheet::pageActivated(int index) {
    // A page is set up the first time it is shown, as a property page is
    // created only when its tab is first chosen.
    if (index < 0 || index >= static_cast<int>(m_shown.size()) || m_shown[static_cast<std::size_t>(index)])
        return;
    m_shown[static_cast<std::size_t>(index)] = true;
    page(index)->initialise();
}

void CSequenceSheet::accept() {
    for (int index = TitlePage; index <= ColoursPage; ++index) {
        if (m_shown[static_cast<std::size_t>(index)])
            page(index)->ok();
    }
    QDialog::accept();
}

void loadSequenceWorkingCopy(const CQuorDoc &doc, SequenceSettings &working, SequenceTexts &texts) {
    const std::optional<music::Key> estimate = estimatedKey(doc);
    texts = {doc.title,
             doc.subtitle,
             doc.author,
             doc.comments,
             doc.extension.key,
             estimate ? std::optional<SequenceKey>(SequenceKey{estimate->tonic, estimate->minor})
                      : std::nullopt};
    working = doc.settings;
}

bool storeSequenceWorkingCopy(CQuorDoc &doc, const SequenceSettings &working, const SequenceTexts &typed) {
    // The document holds its texts as the file will keep them, so the view
    // shows what a save writes and an unchanged text stays unchanged.
    const SequenceTexts texts{asStoredInWindows1252(typed.title),
                              asStoredInWindows1252(typed.subtitle),
                              asStoredInWindows1252(typed.author),
                              asStoredInWindows1252(typed.comments),
                              std::nullopt,
                              std::nullopt};
    const SequenceTexts before{doc.title, doc.subtitle, doc.author, doc.comments, std::nullopt, std::nullopt};
    // A key that is not a key leaves the document's as it is.
    const bool keyChanged = setSequenceKey(doc, typed.key);
    const bool changed = !(before == texts) || !sameSequenceSettings(doc.settings, working) || keyChanged;
    doc.title = texts.title;
    doc.subtitle = texts.subtitle;
    doc.author = texts.author;
    doc.comments = texts.comments;
    // Field by field: a playback of this sequence reads the player's
    // settings at every tick.
    doc.settings = working;
    if (changed)
        doc.setModified();
    return changed;
}

bool runSequenceProperties(CQuorDoc &doc, AppState &state, CMidiOut &midi, SequenceTestMelody &melody,
                           QWidget *owner, const std::function<void(CSequenceSheet &)> &run) {
    // The sheet edits the sequence defaults as its working copy, so the next
    // new sequence starts with what was chosen here.
    SequenceTexts texts;
    SequenceSettings working;
    loadSequenceWorkingCopy(doc, working, texts);
    {
        CSequenceSheet sheet(working, texts, midi, melody, owner);
        if (run)
            run(sheet);
        else
            sheet.exec();
    }
    state.sequenceDefaults().setValues(working);
    // Whatever closed the sheet: Cancel left the working copy as loaded.
    return storeSequenceWorkingCopy(doc, working, texts);
}
