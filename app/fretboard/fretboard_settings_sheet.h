// "Fretboard Settings": five pages for the note player, the colours, the
// view options, the background image and loading or saving all of them as a
// ".fst" file. A page reads the settings when it is first shown and writes
// them back only when the sheet is confirmed; pages never shown write
// nothing. "Browse..." and "Load settings" write the settings at once, even
// if the sheet is then cancelled.
#pragma once

#include <QDialog>
#include <QWidget>

#include "fretboard/fret_colors_preview.h"
#include "fretboard/fret_file_dialogs.h"

class AppState;
struct FretboardSettings;
class CFretButton;
class CMidiOut;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTimer;

// The pages' common part: initialise() runs on the first show.
class FretSetPage : public QWidget {
    Q_OBJECT
public:
    explicit FretSetPage(AppState &state, QWidget *parent = nullptr) : QWidget(parent), m_state(state) {}
    bool shown() const { return m_shown; }
    // Writes the controls into the settings; only pages that were shown.
    void confirm();
    // Writes what the controls show into settings, wherever they are kept.
    virtual void writeInto(FretboardSettings &) const {}

protected:
    virtual void initialise() {}
    void showEvent(QShowEvent *event) override;
    AppState &m_state;

private:
    bool m_shown = false;
};

class FretSetPlayer : public FretSetPage {
    Q_OBJECT
public:
    FretSetPlayer(AppState &state, CMidiOut *midi, QWidget *parent = nullptr);
    void writeInto(FretboardSettings &s) const override;
    // Plays a short test note with the instrument chosen in the list.
    void test();

    QComboBox *instrument() const { return m_instrument; }
    QCheckBox *onlyChecked() const { return m_onlyChecked; }
    QCheckBox *staccato() const { return m_staccato; }

protected:
    void initialise() override;

private:
    CMidiOut *m_midi;
    QComboBox *m_instrument;
    QCheckBox *m_onlyChecked;
    QCheckBox *m_staccato;
    QTimer *m_testOff;
    int m_testNote = -1;
};

class FretColorsPreview;

class FretSetColors : public FretSetPage {
    Q_OBJECT
public:
    explicit FretSetColors(AppState &state, QWidget *parent = nullptr);
    void writeInto(FretboardSettings &s) const override;
    void restoreDefaults();

    // The picker of control id 1089..1093.
    QComboBox *picker(int controlId) const;
    const FretColourSet &workingCopy() const { return m_working; }
    QWidget *preview() const;

protected:
    void initialise() override;

private:
    void pickersChanged();
    void selectWorkingCopy();

    FretColourSet m_working;
    QComboBox *m_pickers[5];
    FretColorsPreview *m_preview;
    bool m_selecting = false;
};

class FretSetView : public FretSetPage {
    Q_OBJECT
public:
    explicit FretSetView(AppState &state, QWidget *parent = nullptr);
    void writeInto(FretboardSettings &s) const override;

    QCheckBox *markRoot() const { return m_markRoot; }
    QCheckBox *stringNames() const { return m_stringNames; }
    QCheckBox *chordOverScale() const { return m_chordOverScale; }

protected:
    void initialise() override;

private:
    QCheckBox *m_markRoot;
    QCheckBox *m_stringNames;
    QCheckBox *m_chordOverScale;
};

class FretSetBack : public FretSetPage {
    Q_OBJECT
public:
    FretSetBack(AppState &state, const FretFileAsker &ask, QWidget *parent = nullptr);
    void writeInto(FretboardSettings &s) const override;
    void browse();

    QCheckBox *show() const { return m_show; }
    QLineEdit *path() const { return m_path; }

protected:
    void initialise() override;

private:
    const FretFileAsker &m_ask;
    QCheckBox *m_show;
    QLineEdit *m_path;
};

class FretSetGeneral : public FretSetPage {
    Q_OBJECT
public:
    FretSetGeneral(AppState &state, const FretFileAsker &ask, QWidget *parent = nullptr);
    void loadSettings();
    // Saves what the sheet shows: the settings with every shown page's
    // controls written over them. The settings themselves do not change.
    void saveSettings();
    // What the sheet shows; without it, the settings as they are.
    void setShownSettings(std::function<FretboardSettings()> shown) { m_shownSettings = std::move(shown); }

private:
    const FretFileAsker &m_ask;
    std::function<FretboardSettings()> m_shownSettings;
};

class CFretSettingsSheet : public QDialog {
    Q_OBJECT
public:
    // midi plays the note player page's test note; it may be null.
    CFretSettingsSheet(AppState &state, CMidiOut *midi, QWidget *parent = nullptr);

    void setFileAsker(FretFileAsker ask) { m_ask = std::move(ask); }

    QTabWidget *tabs() const { return m_tabs; }
    FretSetPlayer *playerPage() const { return m_player; }
    FretSetColors *colorsPage() const { return m_colors; }
    FretSetView *viewPage() const { return m_view; }
    FretSetBack *backPage() const { return m_back; }
    FretSetGeneral *generalPage() const { return m_general; }

    void accept() override;
    // The settings with the controls of every page shown so far written over them.
    FretboardSettings shownSettings() const;

private:
    AppState &m_state;
    FretFileAsker m_ask = askFretFileName;
    QTabWidget *m_tabs;
    FretSetPlayer *m_player;
    FretSetColors *m_colors;
    FretSetView *m_view;
    FretSetBack *m_back;
    FretSetGeneral *m_general;
};

// What follows the sheet, whichever button closed it: the background image
// is loaded again when shown (a failed load switches it off), the board is
// repainted, and the note player's instrument goes out on its channel before
// the output is reset. board and midi may be null.
void finishFretboardSettings(AppState &state, CFretButton *board, CMidiOut *midi);

// Runs the sheet modally, then finishFretboardSettings.
void runFretboardSettings(AppState &state, CFretButton *board, CMidiOut *midi, QWidget *parent = nullptr);
