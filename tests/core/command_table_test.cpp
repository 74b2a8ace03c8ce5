/*
 * Compares the program's tables of menus, command strings, accelerators, toolbars and status panes
 * with lists written out here. The menu tree is first flattened into rows so that one loop can
 * match it with kMenu by position; prompts and tool tips are then looked up by command id. That id
 * joins the tables: menus, keys and toolbars carry it, and findCommandStrings() turns it into
 * texts. Order counts for menu rows, keys, buttons and panes, so an entry added to one of them
 * needs its row at the same place here.
 */
#include "res/ids.h"
#include "core/command_table.h"

#include <QKeySequence>

#include <gtest/gtest.h>

#include <set>

namespace {

// Negative, so it cannot be mistaken for one of the command ids in the table, which are all
// positive. The toolbar lists further down write a separator as 0 instead.
constexpr int kSep = -100;             // a separator row
// Recognised by its address, not its content: a row must name this constant, since a literal with
// the same character need not compare equal.
const char *const kAnyPrompt = "\x01"; // the platform's own prompt: any non-empty text

// Serves both sides of the comparison. The strings are not owned: expected rows point at literals,
// while rows made from the real menu point into a separate storage vector that has to live as long
// as they do.
struct MenuRow {
    const char *path; // submenus joined with " > "
    int id;
    const char *text;
    const char *prompt;
    const char *toolTip;
};

// Compared character for character with the command's prompt, as the other prompts in the table
// are, so the spaces and commas count.
const char *const kHoldKeyPrompt =
    "When is on:holds the same key in the Scale Manager,when is on:change the key according to Velisto";

// Menu 128 in order, every item with its text, status prompt and tool tip.
const MenuRow kMenu[] = {
    {"&File", 57600, "&New\tCtrl+N", "Create a new sequence", "New sequence"},
    {"&File", 57601, "&Open...\tCtrl+O", "Open an existing sequence", "Open sequence"},
    {"&File", 57603, "&Save\tCtrl+S", "Save the active sequence", "Save sequence"},
    {"&File", 57604, "Save &As...", "Save the active sequence with a new name", "Save document as"},
    {"&File", kSep, "", "", ""},
    {"&File", 57607, "&Print...\tCtrl+P", "Print the active sequence", "Print"},
    {"&File", 57609, "Print Pre&view", "Display full pages", "Print Preview"},
    {"&File", 57606, "P&rint Setup...", "Change the printer and printing options", "Print Setup"},
    // Our exports, below Print Setup.
    {"&File", 32900, "Export as P&DF...", "Write the active sequence as a PDF file", "Export as PDF"},
    {"&File", 32901, "Export as &MIDI...", "Write the active sequence as a Standard MIDI File", "Export as MIDI"},
    {"&File", 32902, "Export as &WAV...", "Render the active sequence to a WAV file", "Export as WAV"},
    {"&File", 32903, "Export as Music&XML...", "Write the active sequence as MusicXML for notation programs",
     "Export as MusicXML"},
    {"&File", 32904, "Export &Image...", "Write the chord diagram, the fretboard or the active sequence as an image",
     "Export image"},
    {"&File", 32905, "Export as &ChordPro...", "Write the active sequence as a ChordPro song with its chord diagrams",
     "Export as ChordPro"},
    {"&File", 32921, "Print on &white paper",
     "Prints and exports sequences with black lines and texts on white paper", "Print on white paper"},
    {"&File", kSep, "", "", ""},
    {"&File", 57616, "Recent File", "Open this document", ""},
    {"&File", kSep, "", "", ""},
    {"&File", 57665, "E&xit", "Quit the application; prompts to save sequences", "Exit"},
    // Ours: the undo history.
    {"&Edit", 57643, "&Undo\tCtrl+Z", "Undo the last action", "Undo"},
    {"&Edit", 32920, "&Redo\tCtrl+Y", "Redo the previously undone action", "Redo"},
    {"&Edit", kSep, "", "", ""},
    {"&Edit", 57635, "Cu&t\tCtrl+X", "Deletes the current selection", "Cut"},
    {"&Edit", 57634, "&Copy\tCtrl+C", "Copies the current selection to clipboard", "Copy"},
    {"&Edit", 32827, "&Paste before", "Inserts a chord from clipboard before current selection",
     "Paste before"},
    {"&Edit", 32829, "Paste &after", "Inserts a chord from clipboard after the current selection",
     "Paste after"},
    {"&View", 59397, "&Velisto", "Show or hide Velisto", "Toggle Velisto"},
    {"&View", 59396, "&Fretboard", "Show or hide Fretboard", "Toggle Fretboard"},
    {"&View > &Toolbars", 59392, "&File", "Show or hide the file toolbar", "Toggle file toolbar"},
    {"&View > &Toolbars", 59393, "&Status bar", "Show or hide the status bar", "Toggle statusbar"},
    {"&View > &Toolbars", 32813, "Sequence &player", "Shows and hides the sequence player",
     "Toggle sequence player"},
    {"&View > &Toolbars", 32814, "Sequence &edit", "SHows or hides the sequence edit bar",
     "Toggle sequence edit bar"},
    {"&View", kSep, "", "", ""},
    {"&View", 32833, "&Arrange toolbars", "Docks all the visible toolbars in the default position", ""},
    // Ours: the mirrored view.
    {"&View", kSep, "", "", ""},
    {"&View", 32911, "&Left-handed",
     "Draws the chord diagram, the fretboard and the sequences mirrored for left-handed players", "Left-handed"},
    // Ours: the desktop's colours in place of the program's black look.
    {"&View", 32963, "&Desktop colours",
     "Draws the diagrams, the fretboard and the sequences in the desktop's light or dark colours",
     "Desktop colours"},
    {"&View", 32990, "&Roman numerals", "Shows each chord's function in the sequence's key under its thumbnail",
     "Roman numerals"},
    {"&View", 32991, "&Nashville numbers", "Shows each chord's degree in the sequence's key as a Nashville number",
     "Nashville numbers"},
    // Ours: the zoom, applied at once.
    {"&View > &Zoom", 32946, "Zoom &in\tCtrl++", "Draws the panels and the sequences one zoom step larger",
     "Zoom in"},
    {"&View > &Zoom", 32947, "Zoom &out\tCtrl+-", "Draws the panels and the sequences one zoom step smaller",
     "Zoom out"},
    {"&View > &Zoom", kSep, "", "", ""},
    {"&View > &Zoom", 32941, "&100 %\tCtrl+0", "Draws the panels and the sequences at their normal size",
     "Zoom 100 %"},
    {"&View > &Zoom", 32942, "12&5 %", "Draws the panels and the sequences at 125 %", "Zoom 125 %"},
    {"&View > &Zoom", 32943, "15&0 %", "Draws the panels and the sequences at 150 %", "Zoom 150 %"},
    {"&View > &Zoom", 32944, "&200 %", "Draws the panels and the sequences at 200 %", "Zoom 200 %"},
    {"&View > &Zoom", kSep, "", "", ""},
    {"&View > &Zoom", 32945, "Applies at once", "A new zoom applies at once", "Zoom"},
    {"&Sequence > &Insert current chord", 32815, "At the be&ginning",
     "Inserts the current chord at the begginning of the current sequence", "Insert at the beginning"},
    {"&Sequence > &Insert current chord", kSep, "", "", ""},
    {"&Sequence > &Insert current chord", 32806, "&After selection",
     "Inserts the current chord after the currently selected one", "Insert after current selection"},
    {"&Sequence > &Insert current chord", 32807, "&Before selection",
     "Inserts the current chord before the currently selected one", "Insert before current selection"},
    {"&Sequence > &Insert current chord", 32809, "&Replace selection",
     "Replaces the currently selected chord with the curren chord (from Velisto)",
     "Replace current selection"},
    {"&Sequence > &Insert current chord", kSep, "", "", ""},
    {"&Sequence > &Insert current chord", 32808, "Re&move all chords",
     "Removes all chords from the current sequence", "Remove all chords"},
    {"&Sequence > &Sequence player", 32804, "&Play", "Play the current sequence", "Play current sequence"},
    {"&Sequence > &Sequence player", 32805, "&Stop", "Stops playing the current sequence",
     "Stop playing sequence"},
    {"&Sequence > &Sequence player", kSep, "", "", ""},
    {"&Sequence > &Sequence player", 32823, "Go to &start", "Go to the start of sequence", "Go to start"},
    {"&Sequence > &Sequence player", 32824, "Go to &end", "Go to the end of sequence", "Go to end"},
    // Ours: practising.
    {"&Sequence > &Sequence player", kSep, "", "", ""},
    {"&Sequence > &Sequence player", 32981, "&Metronome", "Clicks every beat while the sequence plays", "Metronome"},
    {"&Sequence > &Sequence player", 32982, "&Count-in", "Counts one bar, two bars or none in before playing",
     "Count-in"},
    {"&Sequence > &Sequence player", 32983, "&Loop", "Plays the whole sequence again and again", "Loop"},
    {"&Sequence > &Sequence player", 32984, "Loop se&lection", "Plays the selected chords again and again",
     "Loop selection"},
    {"&Sequence > &Sequence player", 32980, "P&ractice...",
     "Sets the tempo, the time signature, the count-in, the metronome, the loop and the speed trainer",
     "Practice settings"},
    {"&Sequence > &Sequence player", kSep, "", "", ""},
    {"&Sequence > &Sequence player", 32985, "Play &along",
     "Shows the chord playing and the next one large, with the beat and the bar (F11: full screen)", "Play along"},
    {"&Sequence > &Modify", 32831, "&Invert", "Inverts the sequence", "Invert"},
    // Ours: transposing.
    {"&Sequence", 32960, "&Transpose...", "Moves the selected chord or the whole sequence up or down by semitones",
     "Transpose"},
    {"&Sequence", kSep, "", "", ""},
    {"&Sequence", 32820, "Send selection to &Velisto", "Send selected chord to Velisto",
     "Send selection to Velisto"},
    {"&Sequence", kSep, "", "", ""},
    {"&Sequence", 32818, "&Properties...", "Shows the sequence properties dialog", "Sequence properties"},
    {"&Sequence", 32832, "&Modify pattern ", "Shows and allows editing of the current chord pattern",
     "Modify pattern"},
    {"&Velisto > Play &chord...", 1031, "&Strum", "Stums the current chord", "Strum"},
    {"&Velisto > Play &chord...", 161, "&Arpeggio", "Arpeggiates the current chord", "Arpeggio"},
    {"&Velisto > Play &chord...", 1085, "&Continous", "Plays the current chord with the current pattern",
     "Play continous"},
    {"&Velisto > Play &chord...", kSep, "", "", ""},
    {"&Velisto > Play &chord...", 1033, "Shut &up !", "Stops playing persistent notes", "Shut up !"},
    {"&Velisto > Play &chord...", kSep, "", "", ""},
    {"&Velisto > Play &chord...", 1036, "&Pattern Settings", "Display the pattern dialog",
     "Pattern Settings"},
    {"&Velisto", kSep, "", "", ""},
    {"&Velisto > &Positions...", 1016, "&Position 1\tAlt+1", "Views the first position of the current chord",
     "Position 1"},
    {"&Velisto > &Positions...", 1005, "&Position 2\tAlt+2", "Views the second position of the current chord",
     "Position2"},
    {"&Velisto > &Positions...", 1010, "&Position 3\tAlt+3", "Views the third position of the current chord",
     "Position 3"},
    {"&Velisto > &Positions...", 1011, "&Position 4\tAlt+4", "Views the fourth position of the current chord",
     "Position 4"},
    {"&Velisto > &Positions...", 1012, "&Position 5\tAlt+5", "Views the fifth position of the current chord",
     "Position 5"},
    {"&Velisto > &Positions...", 1013, "&Position 6\tAlt+6", "Views the sixth position of the current chord",
     "Position 6"},
    {"&Velisto > &Positions...", 1014, "&Position 7\tAlt+7", "Views the seventh position of the current chord",
     "Position 7"},
    {"&Velisto > &Positions...", 1015, "&Position 8\tAlt+8", "Views the eight position of the current chord",
     "Position 8"},
    {"&Velisto", 1021, "&Octave shift", "Shifts the chord one octave up or down", "Octave shift"},
    {"&Velisto", kSep, "", "", ""},
    {"&Velisto", 1020, "&Get chord info...", "Displays informations about the currently selected chord",
     " Chord informations"},
    // Ours: every playable voicing of the chord.
    {"&Velisto", 32962, "&More voicings...", "Shows every playable voicing of the current chord", "More voicings"},
    {"&Velisto", kSep, "", "", ""},
    {"&Velisto", 1019, "&Settings...", "Displays the Velisto's settings dialog", "Settings"},
    // Ours: the tuning and the capo.
    {"&Velisto", 32961, "&Tuning and capo...", "Chooses the strings' tuning and a capo", "Tuning and capo"},
    {"&Fretboard", 1052, "&Mouse tracing", "Turns on and off the mouse tracing", "Toggle mouse tracing"},
    {"&Fretboard", 32940, "Fret &markers", "Shows or hides the fret numbers and the inlay dots on the neck",
     "Fret markers"},
    {"&Fretboard", 32992, "&Degrees", "Labels each lit cell with its degree from the chord's root or the scale's tonic",
     "Degrees"},
    {"&Fretboard", 1033, "&Shut up!", "Stops playing persistent notes", "Shut up !"},
    {"&Fretboard", kSep, "", "", ""},
    {"&Fretboard", 1156, "&Hold Key", kHoldKeyPrompt, "Toggle Hold Key"},
    {"&Fretboard", 1159, "&Get chord matches", "Searches for chords matching the current scale",
     "Get chord matches"},
    {"&Fretboard", 1169, "&Refresh scale matches",
     "Finds scales matching with the current chord in the current ScaleManager key", "Refresh scale matches"},
    {"&Fretboard", 1170, "&Show comments", "Shows the author comments on the current scale", "Show comments"},
    // Ours: naming the checked shape.
    {"&Fretboard", 32910, "&Name this chord...", "Names the chord that the checked frets spell",
     "Name this chord"},
    {"&Fretboard", kSep, "", "", ""},
    {"&Fretboard", 1056, "&Lock configuration", "Enables or disables free configuration mode",
     "Lock configuration"},
    {"&Fretboard > Free &configuration operations", 1059, "&New", "Creates a new configuration",
     "New configuration"},
    {"&Fretboard > Free &configuration operations", 1057, "&Open",
     "Loads a fretboard  configuration from disk", "Open fretboard configuration"},
    {"&Fretboard > Free &configuration operations", 1058, "&Save", "Saves a fretboard configuration on disk",
     "Save fretboard configuration"},
    {"&Fretboard > Free &configuration operations", 1061, "&Comments",
     "Shows or allows editing comments for the current fretboard configuration",
     "Fretboard configuration comments"},
    {"&Fretboard > Free &configuration operations", 1068, "Move &Left", "Moves left the entire fretboard",
     "Move left"},
    {"&Fretboard > Free &configuration operations", 1069, "Move &Right", "Moves right the entire freboard",
     "Move right"},
    {"&Fretboard > Free &configuration operations", 1070, "&Remove all marks",
     "Removes all marks from the current fretboard configuration", "Remove all marks"},
    {"&Fretboard", kSep, "", "", ""},
    {"&Fretboard", 1053, "&Settings...", "Shows the fretboard settings dialog", "Settings"},
    // Ours: the Window menu; its last row stands for the list of windows.
    {"&Window", 57602, "C&lose\tCtrl+F4", "Close the active sequence; asks to save its changes", "Close sequence"},
    {"&Window", 32922, "&Cascade", "Arrange windows so they overlap", "Cascade Windows"},
    {"&Window", 32923, "&Tile", "Arrange windows as non-overlapping tiles", "Tile Windows"},
    {"&Window", 32924, "&Arrange Icons", "Arrange icons at the bottom of the window", "Arrange Icons"},
    {"&Window", 32930, "", "Activate this window", ""},
    {"&Help", 57667, "&Help Topics", "List Help topics", "Help Topics"},
    {"&Help", kSep, "", "", ""},
    {"&Help", 57664, "&About Quor...", kAnyPrompt, "About"},
    {"&Help", 32826, "&About the author...", "Shows information about the author of this program", ""},
    {"&Help", kSep, "", "", ""},
    {"&Help", 115, "&Tip of the day...", "Displays a Tip of the Day.", ""},
};

// Flattens the menu with separators, in the order the user sees it.
void flattenWithSeparators(const std::vector<MenuItem> &menu, const QString &path, std::vector<MenuRow> &rows,
                           std::vector<QByteArray> &storage) {
    // Walks the tree depth first, which gives the items in the order they are read on screen. Rows
    // and storage are shared by the whole recursion, so a submenu's rows land between those of its
    // neighbours.
    for (const MenuItem &item : menu) {
        if (item.kind == MenuItemKind::Submenu) {
            // A submenu makes no row of its own; its title lives on in the path of its children.
            // "&Toolbars" inside "&View" gives "&View > &Toolbars", and at the top level, where
            // the path is empty, the title stands alone without a separator.
            const QString childPath = path.isEmpty() ? item.text : path + " > " + item.text;
            flattenWithSeparators(item.children, childPath, rows, storage);
            continue;
        }
        // The row will hold a bare pointer, so the converted bytes need an owner that outlasts
        // this call. The path is stored again for each row, which keeps every row independent of
        // the QString being built here.
        storage.push_back(path.toUtf8());
        const char *pathText = storage.back().constData();
        if (item.kind == MenuItemKind::Separator) {
            // Empty strings, as in the separator rows of kMenu. A separator has no text to store,
            // so it adds one entry to the storage and an ordinary item adds two.
            rows.push_back({pathText, kSep, "", "", ""});
            continue;
        }
        storage.push_back(item.text.toUtf8());
        // Prompt and tool tip stay null because a menu item does not carry them. The test reads
        // them through the id, so these two fields of an actual row must not be compared.
        rows.push_back({pathText, item.id, storage.back().constData(), nullptr, nullptr});
    }
}

// Checks the menu in two steps: position, path, id and text come from the flattened tree, prompt
// and tool tip from the command strings. A failure names the expected row through the trace.
TEST(MainMenu, EveryItemInOrderWithItsTextPromptAndToolTip) {
    std::vector<MenuRow> actual;
    std::vector<QByteArray> storage;
    // A row adds at most two strings, so this leaves room for 500 rows before the vector has to
    // grow.
    storage.reserve(1000);
    flattenWithSeparators(mainMenu(), {}, actual, storage);
    // Fatal, because the loop runs over the actual rows and indexes kMenu with the same number: a
    // longer menu would read past its end, and a shorter one would leave expected rows unchecked.
    ASSERT_EQ(actual.size(), std::size(kMenu));
    for (size_t i = 0; i < actual.size(); ++i) {
        const MenuRow &want = kMenu[i];
        SCOPED_TRACE(testing::Message() << "row " << i << " " << want.path << " " << want.id);
        EXPECT_STREQ(actual[i].path, want.path);
        EXPECT_EQ(actual[i].id, want.id);
        // A separator belongs to no command, so looking up its strings would fail the null check
        // below.
        if (want.id == kSep)
            continue;
        // Includes the tab and the shortcut after it, so a changed key text shows up here as well
        // as in the accelerator tests.
        EXPECT_STREQ(actual[i].text, want.text);
        const CommandStrings *strings = findCommandStrings(want.id);
        // Stops the test before the null pointer is used. It also means that an item without an
        // entry in the command strings is a failure, even if its tool tip is meant to be empty.
        ASSERT_NE(strings, nullptr);
        // Compares pointers on purpose. The text of this prompt depends on the platform, so it
        // need only be non-empty; all other prompts must match exactly.
        if (want.prompt == kAnyPrompt)
            EXPECT_FALSE(strings->prompt.isEmpty());
        else
            EXPECT_EQ(strings->prompt, QString::fromUtf8(want.prompt));
        EXPECT_EQ(strings->toolTip, QString::fromUtf8(want.toolTip));
    }
}

TEST(MainMenu, TopLevelMenusAndTheRecentFilePlaceholder) {
    QStringList titles;
    for (const MenuItem &item : mainMenu()) {
        // A plain command placed directly on the menu bar would fail here, even if its text were
        // added to the list of titles.
        EXPECT_EQ(item.kind, MenuItemKind::Submenu);
        titles << item.text;
    }
    EXPECT_EQ(titles,
              QStringList({"&File", "&Edit", "&View", "&Sequence", "&Velisto", "&Fretboard", "&Window", "&Help"}));

    // Counts the placeholders over the whole tree, so both a missing one and a second one in
    // another menu fail the check for exactly one.
    int placeholders = 0;
    for (const MenuPathItem &entry : flattenMenu(mainMenu()))
        if (entry.item->kind == MenuItemKind::RecentFiles) {
            ++placeholders;
            EXPECT_EQ(entry.item->id, ID_FILE_MRU_FILE1);
        }
    EXPECT_EQ(placeholders, 1);
    // The four entries that replace it prompt like the placeholder.
    for (int id = ID_FILE_MRU_FILE1; id <= ID_FILE_MRU_FILE4; ++id) {
        // The loop counts up from the first id to the fourth, so it relies on them being
        // consecutive. Each must have strings of its own, though the menu holds just the first.
        ASSERT_NE(findCommandStrings(id), nullptr) << id;
        EXPECT_EQ(findCommandStrings(id)->prompt, "Open this document");
    }
}

TEST(MainMenu, ItemTextSplitsIntoLabelAndShownShortcut) {
    // The tab divides the text: the label is what stands before it, with its ampersand kept, and
    // the shortcut what follows. Without a tab the whole text is the label and the shortcut is
    // empty.
    EXPECT_EQ(menuItemLabel("&New\tCtrl+N"), "&New");
    EXPECT_EQ(menuItemShortcut("&New\tCtrl+N"), "Ctrl+N");
    EXPECT_EQ(menuItemLabel("Save &As..."), "Save &As...");
    EXPECT_EQ(menuItemShortcut("Save &As..."), "");
    EXPECT_EQ(menuTextOf(ID_SHUT_UP), "Shut &up !"); // the first of its two items
    // This command has strings, as the test below shows, but no item in the menu. The answer is
    // then an empty text.
    EXPECT_EQ(menuTextOf(ID_REDRAW_FRETBOARD), "");
}

TEST(CommandStrings, IdsAreUniqueAndTheInternalCommandsPrompt) {
    // insert() reports false when the id is already there. Lookups by id expect a single answer,
    // so a second entry with the same id would leave one of the two texts unreachable or
    // ambiguous.
    std::set<int> ids;
    for (const CommandStrings &entry : commandStrings())
        EXPECT_TRUE(ids.insert(entry.id).second) << "duplicate " << entry.id;
    // The fret commands are given from the neck and have no menu row with these prompts, so the
    // menu test does not cover them.
    EXPECT_EQ(findCommandStrings(ID_FRET_CHECK)->prompt, "Checks or unchecks the fret under the cursor");
    EXPECT_EQ(findCommandStrings(ID_FRET_MARK)->prompt,
              "Marks or removes mark from the fret under the cursor");
    EXPECT_EQ(findCommandStrings(ID_REDRAW_FRETBOARD)->prompt, "Redraws the fretboard display");
    // A command may have no strings at all. The lookup then returns null, which callers have to
    // test before they read a prompt or tool tip.
    EXPECT_EQ(findCommandStrings(ID_REFRESH_CHORD_PANEL), nullptr);
}

// One key combination and the command it gives. A command with several keys has several rows, as
// Cut has with Ctrl+X and Shift+Del.
struct AcceleratorRow {
    const char *keys;
    int id;
};

TEST(Accelerators, TableInOrderEveryKeyParses) {
    // The order is part of the expectation: among the rows of one command the first key is the one
    // its menu item shows, so Ctrl+Z has to stay ahead of Alt+Backspace.
    const AcceleratorRow expected[] = {
        {"Ctrl+N", 57600}, {"Ctrl+O", 57601},        {"Ctrl+S", 57603}, {"Ctrl+P", 57607},
        {"Ctrl+Z", 57643}, {"Alt+Backspace", 57643}, {"Ctrl+X", 57635}, {"Shift+Del", 57635},
        {"Ctrl+C", 57634}, {"Ctrl+Ins", 57634},      {"Ctrl+V", 57637}, {"Shift+Ins", 57637},
        {"F6", 57680},     {"Shift+F6", 57681},      {"F1", 57670},     {"Shift+F1", 57669},
        // Ours: Redo, and closing the active sequence window.
        {"Ctrl+Y", 32920}, {"Ctrl+Shift+Z", 32920}, {"Ctrl+F4", 57602}, {"Ctrl+W", 57602},
        {"Ctrl++", 32946}, {"Ctrl+=", 32946}, {"Ctrl+-", 32947}, {"Ctrl+0", 32941},
        // Ours: the chord panel's eight positions.
        {"Alt+1", ID_CHORD_POSITION_1}, {"Alt+2", ID_CHORD_POSITION_2}, {"Alt+3", ID_CHORD_POSITION_3},
        {"Alt+4", ID_CHORD_POSITION_4}, {"Alt+5", ID_CHORD_POSITION_5}, {"Alt+6", ID_CHORD_POSITION_6},
        {"Alt+7", ID_CHORD_POSITION_7}, {"Alt+8", ID_CHORD_POSITION_8},
    };
    const auto &table = mainAccelerators();
    // Fatal, as the loop indexes both lists with the length of the first.
    ASSERT_EQ(table.size(), std::size(expected));
    std::set<int> keys;
    for (size_t i = 0; i < table.size(); ++i) {
        EXPECT_EQ(table[i].keys, expected[i].keys);
        EXPECT_EQ(table[i].id, expected[i].id);
        // Read as portable text, which does not depend on the language or the platform's way of
        // writing keys.
        const QKeySequence sequence = QKeySequence::fromString(table[i].keys, QKeySequence::PortableText);
        // A QKeySequence can hold several key presses in a row, while an accelerator here is
        // exactly one. The check also guards the access to element 0 below.
        ASSERT_EQ(sequence.count(), 1) << qPrintable(table[i].keys);
        // A name that Qt cannot read may still give a sequence with one entry, so the key itself
        // is tested too.
        EXPECT_NE(sequence[0].key(), Qt::Key_unknown);
        // The combined value holds the key with its modifiers. Ctrl+Z and Ctrl+Shift+Z therefore
        // count as different, while the same combination in two rows is caught, whichever commands
        // they belong to.
        EXPECT_TRUE(keys.insert(sequence[0].toCombined()).second)
            << "key used twice: " << qPrintable(table[i].keys);
    }
    // Gives the keys in table order, so the first entry is the one to show in the menu.
    EXPECT_EQ(acceleratorKeysOf(ID_EDIT_CUT), QStringList({"Ctrl+X", "Shift+Del"}));
}

TEST(Accelerators, ShortcutShownInAMenuItemIsItsCommandsFirstKey) {
    // Counts the items really compared, so that the test cannot pass merely because no shortcut
    // was found in the texts.
    int checked = 0;
    for (const MenuPathItem &entry : flattenMenu(mainMenu())) {
        const QString shown = menuItemShortcut(entry.item->text);
        if (shown.isEmpty())
            continue;
        // An item that shows a shortcut must have a key in the accelerator table; otherwise the
        // menu would promise a key that does nothing there. Fatal, since front() needs a non-empty
        // list.
        const QStringList keys = acceleratorKeysOf(entry.item->id);
        ASSERT_FALSE(keys.isEmpty()) << qPrintable(entry.item->text);
        // Compares parsed sequences rather than texts, so a difference in spelling that means the
        // same key does not matter. For Undo, "Ctrl+Z" is matched with the first of its keys, not
        // with Alt+Backspace.
        EXPECT_EQ(QKeySequence::fromString(shown, QKeySequence::PortableText),
                  QKeySequence::fromString(keys.front(), QKeySequence::PortableText));
        ++checked;
    }
    // Four in File, four in Edit, three for zoom, eight chord positions and one in Window: 4 + 4 +
    // 3 + 8 + 1 = 20. A new shortcut in a menu text changes this number.
    EXPECT_EQ(checked, 20);
}

// The layout is kept as a function and called inside the loop. The two lists differ in length:
// buttons contains a 0 for each separator, while toolTips has entries for real buttons only.
struct ToolbarCase {
    const ToolbarLayout &(*layout)();
    int id;
    const char *title;
    std::vector<int> buttons;
    std::vector<const char *> toolTips;
};

TEST(Toolbars, ButtonsInOrderWithSeparatorsAndToolTips) {
    const ToolbarCase cases[] = {
        {mainToolbar,
         128,
         "Main",
         {57600, 57601, 57603, 0, 57607, 57664},
         {"New sequence", "Open sequence", "Save sequence", "Print", "About"}},
        {seqPlayerToolbar,
         1061,
         "Sequence player",
         {32804, 32805, 0, 32823, 32824},
         {"Play current sequence", "Stop playing sequence", "Go to start", "Go to end"}},
        {seqEditToolbar,
         1067,
         "Sequence edit",
         {32815, 32807, 32806, 32809, 0, 57635, 57634, 32827, 32829, 0, 32808, 0, 32820, 0, 32818},
         {"Insert at the beginning", "Insert before current selection", "Insert after current selection",
          "Replace current selection", "Cut", "Copy", "Paste before", "Paste after", "Remove all chords",
          "Send selection to Velisto", "Sequence properties"}},
    };
    for (const ToolbarCase &c : cases) {
        // Bound by reference to the layout that the function returns, so the buttons are read in
        // place and not copied for each case.
        const ToolbarLayout &bar = c.layout();
        SCOPED_TRACE(c.title);
        EXPECT_EQ(bar.id, c.id);
        EXPECT_EQ(bar.title, c.title);
        EXPECT_EQ(bar.buttonWidth, 16);
        EXPECT_EQ(bar.buttonHeight, 15);
        // Compares the whole list at once, separators included, so a moved gap fails just as a
        // moved button does.
        EXPECT_EQ(bar.buttons, c.buttons);
        // Advances on real buttons only. In the main toolbar the separator at index 3 is skipped,
        // so button 57607 at index 4 is matched with tool tip 3, "Print".
        size_t tip = 0;
        for (const int id : bar.buttons) {
            if (id == ID_SEPARATOR)
                continue;
            // Keeps the index inside the expected list when the toolbar has more buttons than tool
            // tips; the list comparison above is not fatal and lets the loop run on.
            ASSERT_LT(tip, c.toolTips.size());
            ASSERT_NE(findCommandStrings(id), nullptr) << id;
            EXPECT_EQ(findCommandStrings(id)->toolTip, c.toolTips[tip++]);
        }
        // The opposite case: a tool tip left over means that a button is missing from the toolbar.
        EXPECT_EQ(tip, c.toolTips.size());
    }
}

TEST(StatusBar, MessagePaneThenCapNumScroll) {
    const auto &panes = statusIndicators();
    // Fatal, because the four panes are indexed directly below.
    ASSERT_EQ(panes.size(), 4u);
    // The first pane has the separator id in place of a command id, which marks it as the message
    // pane; the three after it are key indicators with ids and texts of their own.
    EXPECT_EQ(panes[0].id, ID_SEPARATOR);
    EXPECT_EQ(panes[1].id, 59137);
    EXPECT_EQ(panes[1].text, "CAP");
    EXPECT_EQ(panes[2].id, 59138);
    EXPECT_EQ(panes[2].text, "NUM");
    EXPECT_EQ(panes[3].id, 59139);
    EXPECT_EQ(panes[3].text, "SCRL");
    // Checked along with the panes, as the title is one more fixed text of the main window.
    EXPECT_EQ(mainWindowTitle(), "Quor");
}

} // namespace
