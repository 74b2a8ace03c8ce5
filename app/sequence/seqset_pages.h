// The four pages of the sequence properties sheet. A page fills its
// controls from the working copy when it is first shown and writes them
// back only in its OK step; the two previews repaint as the controls change.
#pragma once

#include <QComboBox>
#include <QString>
#include <QWidget>

#include <array>
#include <optional>

#include "data/sequence_extension.h"
#include "data/sequence_settings.h"

class CMidiOut;
class QButtonGroup;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class SequenceTestMelody;

// The four texts and the key the "Title" page edits.
struct SequenceTexts {
    QString title;
    QString subtitle;
    QString author;
    QString comments;
    // The key the user set; none leaves it to the estimate.
    std::optional<SequenceKey> key;
    // The key estimated from the chords, which the page names; not edited.
    std::optional<SequenceKey> estimatedKey;
    friend bool operator==(const SequenceTexts &, const SequenceTexts &) = default;
};

class SequencePage : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    // The page is shown for the first time: its controls take the working copy.
    virtual void initialise() {}
    // OK was pressed and the page has been shown: the controls go into the working copy.
    virtual void ok() {}
};

class SeqSetTitle : public SequencePage {
    Q_OBJECT
public:
    explicit SeqSetTitle(SequenceTexts &texts, QWidget *parent = nullptr);
    void initialise() override;
    void ok() override;

private:
    SequenceTexts &m_texts;
    QLineEdit *m_title;
    QLineEdit *m_subtitle;
    QLineEdit *m_author;
    QPlainTextEdit *m_comments;
    // "Estimated: Bb major", then the 24 keys; item data -1 for the
    // estimate, else tonic + 12 for a minor key.
    QComboBox *m_key;
    // Says which typed character a file cannot keep.
    QLabel *m_notice;
};

class SeqSetPlay : public SequencePage {
    Q_OBJECT
public:
    static inline const QStringList kNoteDecayNames = {QStringLiteral("Very short (staccato)"),
                                                       QStringLiteral("Short"), QStringLiteral("Medium"),
                                                       QStringLiteral("Long"), QStringLiteral("Very long")};

    SeqSetPlay(SequenceSettings &working, CMidiOut &midi, SequenceTestMelody &melody,
               QWidget *parent = nullptr);
    void initialise() override;
    // Stores the controls, then resets the output and sends the working
    // instrument's program change on the sequence channel.
    void ok() override;
    // The Test button: the melody with what the controls show now.
    void test();

    // The speed the one-row list shows: whatever entry is scrolled into its
    // row, selected or not; the entry "100" is speed 1, "1" is speed 100.
    int shownSpeed() const;
    // 1, 2, 4, 8 or 16 from the note decay list.
    int shownNoteDecay() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void trackChordPanelClicked();

    SequenceSettings &m_working;
    CMidiOut &m_midi;
    SequenceTestMelody &m_melody;
    QComboBox *m_instrument;
    QComboBox *m_noteDecay;
    QListWidget *m_speed;
    // The tempo the shown speed gives: "= 75 BPM".
    QLabel *m_tempo;
    void showTempo();
    QPushButton *m_test;
    QCheckBox *m_repeat;
    QCheckBox *m_trackCurrent;
    QCheckBox *m_trackChordPanel;
    QCheckBox *m_trackFretboard;
    QCheckBox *m_autorewind;
    bool m_scrolled = false;
};

class SeqSetView : public SequencePage {
    Q_OBJECT
public:
    explicit SeqSetView(SequenceSettings &working, QWidget *parent = nullptr);
    void initialise() override;
    void ok() override;

    // What the preview shows now.
    const SequenceSettings &live() const { return m_live; }
    QRect previewArea() const;

private:
    // The controls' state into s, as OK stores it.
    void read(SequenceSettings &s) const;
    void controlClicked();

    SequenceSettings &m_working;
    SequenceSettings m_live;
    QCheckBox *m_type;
    QCheckBox *m_pitch;
    QCheckBox *m_position;
    QCheckBox *m_number;
    QCheckBox *m_thumbnail;
    QRadioButton *m_none;
    QRadioButton *m_vertLine;
    QRadioButton *m_underline;
    QRadioButton *m_frame;
    QButtonGroup *m_separation;
    QFrame *m_preview;
};

// An owner-drawn drop-down list of the eight palette colours; item k is colour k.
class ColourList : public QComboBox {
    Q_OBJECT
public:
    explicit ColourList(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

class SeqSetColor : public SequencePage {
    Q_OBJECT
public:
    // The lists in their order on the page, with their labels.
    static constexpr int kLists = 8;

    explicit SeqSetColor(SequenceSettings &working, QWidget *parent = nullptr);
    void initialise() override;
    void ok() override;

    const SequenceSettings &live() const { return m_live; }
    QRect previewArea() const;
    ColourList *list(int id) const;

private:
    void read(SequenceSettings &s) const;
    void selectionChanged();

    SequenceSettings &m_working;
    SequenceSettings m_live;
    std::array<ColourList *, kLists> m_lists{};
    QFrame *m_preview;
};
