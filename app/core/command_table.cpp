/*
 * Holds the fixed texts and layouts of the main window: command prompts and tool tips, the menu
 * tree, the keys, the tool bars, the status panes and the titles. The numeric command id joins
 * them, so one command can be followed from its menu item to its keys, its buttons and its texts.
 * The menu is a tree that is flattened into a list whenever it is searched by id. Apart from the
 * command texts, the tables are built on first use, and callers get references to the same
 * constant objects for the rest of the run.
 */
#include "core/command_table.h"

#include "res/ids.h"

#include <QRegularExpression>

#include <unordered_map>

namespace {

// The texts below are the program's own, typos included: users and
// translators know them by these exact words.
const std::vector<CommandStrings> kStrings = {
    // File
    {ID_FILE_NEW, "Create a new sequence", "New sequence"},
    {ID_FILE_OPEN, "Open an existing sequence", "Open sequence"},
    {ID_FILE_SAVE, "Save the active sequence", "Save sequence"},
    {ID_FILE_SAVE_AS, "Save the active sequence with a new name", "Save document as"},
    {ID_FILE_PRINT, "Print the active sequence", "Print"},
    {ID_FILE_PRINT_DIRECT, "Print the active sequence with the current options", "Quick Print"},
    {ID_FILE_PRINT_PREVIEW, "Display full pages", "Print Preview"},
    {ID_FILE_PRINT_SETUP, "Change the printer and printing options", "Print Setup"},
    {ID_FILE_EXPORT_PDF, "Write the active sequence as a PDF file", "Export as PDF"},
    {ID_FILE_EXPORT_MIDI, "Write the active sequence as a Standard MIDI File", "Export as MIDI"},
    {ID_FILE_EXPORT_WAV, "Render the active sequence to a WAV file", "Export as WAV"},
    {ID_FILE_EXPORT_MUSICXML, "Write the active sequence as MusicXML for notation programs", "Export as MusicXML"},
    {ID_FILE_EXPORT_IMAGE, "Write the chord diagram, the fretboard or the active sequence as an image",
     "Export image"},
    {ID_FILE_EXPORT_CHORDPRO, "Write the active sequence as a ChordPro song with its chord diagrams", "Export as ChordPro"},
    {ID_FILE_PRINT_WHITE, "Prints and exports sequences with black lines and texts on white paper",
     "Print on white paper"},
    {ID_FILE_MRU_FILE1, "Open this document", ""},
    {ID_FILE_MRU_FILE2, "Open this document", ""},
    {ID_FILE_MRU_FILE3, "Open this document", ""},
    {ID_FILE_MRU_FILE4, "Open this document", ""},
    {ID_APP_EXIT, "Quit the application; prompts to save sequences", "Exit"},
    // Edit
    {ID_EDIT_CUT, "Deletes the current selection", "Cut"},
    {ID_EDIT_COPY, "Copies the current selection to clipboard", "Copy"},
    {ID_EDIT_PASTE, "Insert the clipboard contents", "Paste"},
    {ID_EDIT_UNDO, "Undo the last action", "Undo"},
    {ID_EDIT_REDO, "Redo the previously undone action", "Redo"},
    {ID_SEQ_PASTE_BEFORE, "Inserts a chord from clipboard before current selection", "Paste before"},
    {ID_SEQ_PASTE_AFTER, "Inserts a chord from clipboard after the current selection", "Paste after"},
    // View
    {ID_VIEW_CHORD_PANEL, "Show or hide Velisto", "Toggle Velisto"},
    {ID_VIEW_FRETBOARD, "Show or hide Fretboard", "Toggle Fretboard"},
    {ID_VIEW_TOOLBAR, "Show or hide the file toolbar", "Toggle file toolbar"},
    {ID_VIEW_STATUS_BAR, "Show or hide the status bar", "Toggle statusbar"},
    {ID_VIEW_SEQ_PLAYER_TOOLBAR, "Shows and hides the sequence player", "Toggle sequence player"},
    {ID_VIEW_SEQ_EDIT_TOOLBAR, "SHows or hides the sequence edit bar", "Toggle sequence edit bar"},
    {ID_VIEW_ARRANGE_TOOLBARS, "Docks all the visible toolbars in the default position", ""},
    {ID_VIEW_LEFT_HANDED,
     "Draws the chord diagram, the fretboard and the sequences mirrored for left-handed players",
     "Left-handed"},
    {ID_VIEW_DESKTOP_COLOURS,
     "Draws the diagrams, the fretboard and the sequences in the desktop's light or dark colours",
     "Desktop colours"},
    {ID_VIEW_ROMAN_NUMERALS, "Shows each chord's function in the sequence's key under its thumbnail",
     "Roman numerals"},
    {ID_VIEW_NASHVILLE_NUMBERS, "Shows each chord's degree in the sequence's key as a Nashville number",
     "Nashville numbers"},
    {ID_VIEW_ZOOM_100, "Draws the panels and the sequences at their normal size", "Zoom 100 %"},
    {ID_VIEW_ZOOM_125, "Draws the panels and the sequences at 125 %", "Zoom 125 %"},
    {ID_VIEW_ZOOM_150, "Draws the panels and the sequences at 150 %", "Zoom 150 %"},
    {ID_VIEW_ZOOM_200, "Draws the panels and the sequences at 200 %", "Zoom 200 %"},
    {ID_VIEW_ZOOM_AT_ONCE, "A new zoom applies at once", "Zoom"},
    {ID_VIEW_ZOOM_IN, "Draws the panels and the sequences one zoom step larger", "Zoom in"},
    {ID_VIEW_ZOOM_OUT, "Draws the panels and the sequences one zoom step smaller", "Zoom out"},
    {ID_NEXT_PANE, "Switch to the next window pane", "Next Pane"},
    // Window
    {ID_FILE_CLOSE, "Close the active sequence; asks to save its changes", "Close sequence"},
    {ID_WINDOW_CASCADE, "Arrange windows so they overlap", "Cascade Windows"},
    {ID_WINDOW_TILE, "Arrange windows as non-overlapping tiles", "Tile Windows"},
    {ID_WINDOW_ARRANGE, "Arrange icons at the bottom of the window", "Arrange Icons"},
    {ID_WINDOW_FIRST, "Activate this window", ""},
    {ID_WINDOW_FIRST + 1, "Activate this window", ""},
    {ID_WINDOW_FIRST + 2, "Activate this window", ""},
    {ID_WINDOW_FIRST + 3, "Activate this window", ""},
    {ID_WINDOW_FIRST + 4, "Activate this window", ""},
    {ID_WINDOW_FIRST + 5, "Activate this window", ""},
    {ID_WINDOW_FIRST + 6, "Activate this window", ""},
    {ID_WINDOW_FIRST + 7, "Activate this window", ""},
    {ID_WINDOW_LAST, "Activate this window", ""},
    {ID_PREV_PANE, "Switch back to the previous window pane", "Previous Pane"},
    // Sequence
    {ID_SEQ_INSERT_AT_BEGINNING, "Inserts the current chord at the begginning of the current sequence",
     "Insert at the beginning"},
    {ID_SEQ_INSERT_AFTER, "Inserts the current chord after the currently selected one",
     "Insert after current selection"},
    {ID_SEQ_INSERT_BEFORE, "Inserts the current chord before the currently selected one",
     "Insert before current selection"},
    {ID_SEQ_REPLACE, "Replaces the currently selected chord with the curren chord (from Velisto)",
     "Replace current selection"},
    {ID_SEQ_REMOVE_ALL, "Removes all chords from the current sequence", "Remove all chords"},
    {ID_SEQ_PLAY, "Play the current sequence", "Play current sequence"},
    {ID_SEQ_STOP, "Stops playing the current sequence", "Stop playing sequence"},
    {ID_SEQ_GO_TO_START, "Go to the start of sequence", "Go to start"},
    {ID_SEQ_GO_TO_END, "Go to the end of sequence", "Go to end"},
    {ID_SEQ_INVERT, "Inverts the sequence", "Invert"},
    {ID_SEQ_PRACTICE, "Sets the tempo, the time signature, the count-in, the metronome, the loop and the speed trainer",
     "Practice settings"},
    {ID_SEQ_METRONOME, "Clicks every beat while the sequence plays", "Metronome"},
    {ID_SEQ_COUNT_IN, "Counts one bar, two bars or none in before playing", "Count-in"},
    {ID_SEQ_LOOP, "Plays the whole sequence again and again", "Loop"},
    {ID_SEQ_LOOP_SELECTION, "Plays the selected chords again and again", "Loop selection"},
    {ID_SEQ_PLAY_ALONG, "Shows the chord playing and the next one large, with the beat and the bar (F11: full screen)",
     "Play along"},
    {ID_TUNING_AND_CAPO, "Chooses the strings' tuning and a capo", "Tuning and capo"},
    {ID_CHORD_MORE_VOICINGS, "Shows every playable voicing of the current chord", "More voicings"},
    {ID_SEQ_TRANSPOSE, "Moves the selected chord or the whole sequence up or down by semitones", "Transpose"},
    {ID_SEQ_SEND_TO_CHORD_PANEL, "Send selected chord to Velisto", "Send selection to Velisto"},
    {ID_SEQ_PROPERTIES, "Shows the sequence properties dialog", "Sequence properties"},
    {ID_SEQ_MODIFY_PATTERN, "Shows and allows editing of the current chord pattern", "Modify pattern"},
    // Chord panel
    {IDC_CHORD_DIAGRAM, "Shows the current chord (drag the chords ftom here to add it to a sequence)",
     "Velisto display"},
    {IDC_PITCH_BOX, "Select here the pitch of the chord you're looking for", "Pitch selection box"},
    {IDC_TYPE_BOX, "Select here the type of the chord you're looking for", " Type selection box"},
    {ID_CHORD_STRUM, "Stums the current chord", "Strum"},
    {ID_CHORD_ARPEGGIO, "Arpeggiates the current chord", "Arpeggio"},
    {ID_CHORD_CONTINUOUS, "Plays the current chord with the current pattern", "Play continous"},
    {ID_SHUT_UP, "Stops playing persistent notes", "Shut up !"},
    {ID_PATTERN_SETTINGS, "Display the pattern dialog", "Pattern Settings"},
    {ID_CHORD_POSITION_1, "Views the first position of the current chord", "Position 1"},
    {ID_CHORD_POSITION_2, "Views the second position of the current chord", "Position2"},
    {ID_CHORD_POSITION_3, "Views the third position of the current chord", "Position 3"},
    {ID_CHORD_POSITION_4, "Views the fourth position of the current chord", "Position 4"},
    {ID_CHORD_POSITION_5, "Views the fifth position of the current chord", "Position 5"},
    {ID_CHORD_POSITION_6, "Views the sixth position of the current chord", "Position 6"},
    {ID_CHORD_POSITION_7, "Views the seventh position of the current chord", "Position 7"},
    {ID_CHORD_POSITION_8, "Views the eight position of the current chord", "Position 8"},
    {ID_CHORD_OCTAVE_SHIFT, "Shifts the chord one octave up or down", "Octave shift"},
    {ID_CHORD_INFO, "Displays informations about the currently selected chord", " Chord informations"},
    {ID_CHORD_SETTINGS, "Displays the Velisto's settings dialog", "Settings"},
    // Fretboard panel and scale manager
    {IDC_FRET_DISPLAY, "Shows the current chord (or scale)", "Fretboard display"},
    {IDC_MOUSE_TRACING_TEXT, "Shows the string (s:),the fret (f:) and the note (n:) under the cursor",
     "Mouse tracing display"},
    {IDC_FRET_MODE_BOX, "Shows current fretboard working mode", "Fretboard mode"},
    {IDC_SCALE_KEY_BOX, "Shows the current Scale Manager Key", "ScaleManager Key"},
    {IDC_SCALE_BOX, "Shows the current scale", "Current Scale"},
    {ID_FRET_MOUSE_TRACING, "Turns on and off the mouse tracing", "Toggle mouse tracing"},
    {ID_SCALE_HOLD_KEY,
     "When is on:holds the same key in the Scale Manager,when is on:change the key according to Velisto",
     "Toggle Hold Key"},
    {ID_SCALE_CHORD_MATCHES, "Searches for chords matching the current scale", "Get chord matches"},
    {ID_SCALE_REFRESH_MATCHES, "Finds scales matching with the current chord in the current ScaleManager key",
     "Refresh scale matches"},
    {ID_SCALE_SHOW_COMMENTS, "Shows the author comments on the current scale", "Show comments"},
    {ID_FRET_LOCK_CONFIG, "Enables or disables free configuration mode", "Lock configuration"},
    {ID_FRET_MARKERS, "Shows or hides the fret numbers and the inlay dots on the neck", "Fret markers"},
    {ID_FRET_DEGREES, "Labels each lit cell with its degree from the chord's root or the scale's tonic",
     "Degrees"},
    {ID_FRET_NEW_CONFIG, "Creates a new configuration", "New configuration"},
    {ID_FRET_OPEN_CONFIG, "Loads a fretboard  configuration from disk", "Open fretboard configuration"},
    {ID_FRET_SAVE_CONFIG, "Saves a fretboard configuration on disk", "Save fretboard configuration"},
    {ID_FRET_CONFIG_COMMENTS, "Shows or allows editing comments for the current fretboard configuration",
     "Fretboard configuration comments"},
    {ID_FRET_MOVE_LEFT, "Moves left the entire fretboard", "Move left"},
    {ID_FRET_MOVE_RIGHT, "Moves right the entire freboard", "Move right"},
    {ID_FRET_REMOVE_MARKS, "Removes all marks from the current fretboard configuration", "Remove all marks"},
    {ID_FRET_SETTINGS, "Shows the fretboard settings dialog", "Settings"},
    {ID_FRET_CHECK, "Checks or unchecks the fret under the cursor", ""},
    {ID_FRET_MARK, "Marks or removes mark from the fret under the cursor", ""},
    {ID_REDRAW_FRETBOARD, "Redraws the fretboard display", ""},
    {ID_FRET_NAME_CHORD, "Names the chord that the checked frets spell", "Name this chord"},
    // Help
    {ID_HELP_TOPICS, "List Help topics", "Help Topics"},
    {ID_HELP, "Display help for the current task or command", "Help"},
    {ID_DEFAULT_HELP, "Display help for the current task or command", "Help"},
    {ID_CONTEXT_HELP, "Display help for clicked on buttons, menus and windows", "Help"},
    {ID_APP_ABOUT, "Display program information, version number and copyright", "About"},
    {ID_APP_ABOUT_AUTHOR, "Shows information about the author of this program", ""},
    {ID_TIP_OF_THE_DAY, "Displays a Tip of the Day.", ""},
};

// The text holds the label with its mnemonic and, after a tab, the key to show, as in
// "&New\tCtrl+N". That key is only text here: mainAccelerators() lists the keys separately, so a
// key that changes has to change in both places.
MenuItem cmd(int id, const char *text) {
    return {MenuItemKind::Command, id, text, {}};
}
// Carries ID_NONE and no text. Code that walks the tree has to tell it by its kind, as
// flattenInto() does.
MenuItem sep() {
    return {MenuItemKind::Separator, ID_NONE, {}, {}};
}
// A submenu is no command, so it carries ID_NONE and is known by its text and its place. The
// children come by value and are moved in, which spares a second copy of the whole subtree here.
MenuItem sub(const char *text, std::vector<MenuItem> children) {
    return {MenuItemKind::Submenu, ID_NONE, text, std::move(children)};
}

// Builds the whole tree in the order in which the items are listed. An id may stand in more than
// one menu: ID_SHUT_UP is both under "Play &chord..." and in the fretboard menu, with slightly
// different texts. A search by id meets the one listed first, so moving a menu can change which
// text menuTextOf() returns.
std::vector<MenuItem> buildMainMenu() {
    // The RecentFiles and WindowList entries each hold one place in the menu and carry the first
    // id of a series. The command texts cover the series: four ids for recent files, and for
    // windows ID_WINDOW_FIRST to ID_WINDOW_FIRST + 7, then ID_WINDOW_LAST.
    return {
        sub("&File",
            {
                cmd(ID_FILE_NEW, "&New\tCtrl+N"),
                cmd(ID_FILE_OPEN, "&Open...\tCtrl+O"),
                cmd(ID_FILE_SAVE, "&Save\tCtrl+S"),
                cmd(ID_FILE_SAVE_AS, "Save &As..."),
                sep(),
                cmd(ID_FILE_PRINT, "&Print...\tCtrl+P"),
                cmd(ID_FILE_PRINT_PREVIEW, "Print Pre&view"),
                cmd(ID_FILE_PRINT_SETUP, "P&rint Setup..."),
                cmd(ID_FILE_EXPORT_PDF, "Export as P&DF..."),
                cmd(ID_FILE_EXPORT_MIDI, "Export as &MIDI..."),
                cmd(ID_FILE_EXPORT_WAV, "Export as &WAV..."),
                cmd(ID_FILE_EXPORT_MUSICXML, "Export as Music&XML..."),
                cmd(ID_FILE_EXPORT_IMAGE, "Export &Image..."),
                cmd(ID_FILE_EXPORT_CHORDPRO, "Export as &ChordPro..."),
                cmd(ID_FILE_PRINT_WHITE, "Print on &white paper"),
                sep(),
                {MenuItemKind::RecentFiles, ID_FILE_MRU_FILE1, "Recent File", {}},
                sep(),
                cmd(ID_APP_EXIT, "E&xit"),
            }),
        sub("&Edit",
            {
                cmd(ID_EDIT_UNDO, "&Undo\tCtrl+Z"),
                cmd(ID_EDIT_REDO, "&Redo\tCtrl+Y"),
                sep(),
                cmd(ID_EDIT_CUT, "Cu&t\tCtrl+X"),
                cmd(ID_EDIT_COPY, "&Copy\tCtrl+C"),
                cmd(ID_SEQ_PASTE_BEFORE, "&Paste before"),
                cmd(ID_SEQ_PASTE_AFTER, "Paste &after"),
            }),
        sub("&View",
            {
                cmd(ID_VIEW_CHORD_PANEL, "&Velisto"),
                cmd(ID_VIEW_FRETBOARD, "&Fretboard"),
                sub("&Toolbars",
                    {
                        cmd(ID_VIEW_TOOLBAR, "&File"),
                        cmd(ID_VIEW_STATUS_BAR, "&Status bar"),
                        cmd(ID_VIEW_SEQ_PLAYER_TOOLBAR, "Sequence &player"),
                        cmd(ID_VIEW_SEQ_EDIT_TOOLBAR, "Sequence &edit"),
                    }),
                sep(),
                cmd(ID_VIEW_ARRANGE_TOOLBARS, "&Arrange toolbars"),
                sep(),
                cmd(ID_VIEW_LEFT_HANDED, "&Left-handed"),
                cmd(ID_VIEW_DESKTOP_COLOURS, "&Desktop colours"),
                cmd(ID_VIEW_ROMAN_NUMERALS, "&Roman numerals"),
                cmd(ID_VIEW_NASHVILLE_NUMBERS, "&Nashville numbers"),
                sub("&Zoom",
                    {
                        cmd(ID_VIEW_ZOOM_IN, "Zoom &in\tCtrl++"),
                        cmd(ID_VIEW_ZOOM_OUT, "Zoom &out\tCtrl+-"),
                        sep(),
                        cmd(ID_VIEW_ZOOM_100, "&100 %\tCtrl+0"),
                        cmd(ID_VIEW_ZOOM_125, "12&5 %"),
                        cmd(ID_VIEW_ZOOM_150, "15&0 %"),
                        cmd(ID_VIEW_ZOOM_200, "&200 %"),
                        sep(),
                        cmd(ID_VIEW_ZOOM_AT_ONCE, "Applies at once"),
                    }),
            }),
        sub("&Sequence",
            {
                sub("&Insert current chord",
                    {
                        cmd(ID_SEQ_INSERT_AT_BEGINNING, "At the be&ginning"),
                        sep(),
                        cmd(ID_SEQ_INSERT_AFTER, "&After selection"),
                        cmd(ID_SEQ_INSERT_BEFORE, "&Before selection"),
                        cmd(ID_SEQ_REPLACE, "&Replace selection"),
                        sep(),
                        cmd(ID_SEQ_REMOVE_ALL, "Re&move all chords"),
                    }),
                sub("&Sequence player",
                    {
                        cmd(ID_SEQ_PLAY, "&Play"),
                        cmd(ID_SEQ_STOP, "&Stop"),
                        sep(),
                        cmd(ID_SEQ_GO_TO_START, "Go to &start"),
                        cmd(ID_SEQ_GO_TO_END, "Go to &end"),
                        sep(),
                        cmd(ID_SEQ_METRONOME, "&Metronome"),
                        cmd(ID_SEQ_COUNT_IN, "&Count-in"),
                        cmd(ID_SEQ_LOOP, "&Loop"),
                        cmd(ID_SEQ_LOOP_SELECTION, "Loop se&lection"),
                        cmd(ID_SEQ_PRACTICE, "P&ractice..."),
                        sep(),
                        cmd(ID_SEQ_PLAY_ALONG, "Play &along"),
                    }),
                sub("&Modify", {cmd(ID_SEQ_INVERT, "&Invert")}),
                cmd(ID_SEQ_TRANSPOSE, "&Transpose..."),
                sep(),
                cmd(ID_SEQ_SEND_TO_CHORD_PANEL, "Send selection to &Velisto"),
                sep(),
                cmd(ID_SEQ_PROPERTIES, "&Properties..."),
                cmd(ID_SEQ_MODIFY_PATTERN, "&Modify pattern "),
            }),
        sub("&Velisto",
            {
                sub("Play &chord...",
                    {
                        cmd(ID_CHORD_STRUM, "&Strum"),
                        cmd(ID_CHORD_ARPEGGIO, "&Arpeggio"),
                        cmd(ID_CHORD_CONTINUOUS, "&Continous"),
                        sep(),
                        cmd(ID_SHUT_UP, "Shut &up !"),
                        sep(),
                        cmd(ID_PATTERN_SETTINGS, "&Pattern Settings"),
                    }),
                sep(),
                sub("&Positions...",
                    {
                        cmd(ID_CHORD_POSITION_1, "&Position 1\tAlt+1"),
                        cmd(ID_CHORD_POSITION_2, "&Position 2\tAlt+2"),
                        cmd(ID_CHORD_POSITION_3, "&Position 3\tAlt+3"),
                        cmd(ID_CHORD_POSITION_4, "&Position 4\tAlt+4"),
                        cmd(ID_CHORD_POSITION_5, "&Position 5\tAlt+5"),
                        cmd(ID_CHORD_POSITION_6, "&Position 6\tAlt+6"),
                        cmd(ID_CHORD_POSITION_7, "&Position 7\tAlt+7"),
                        cmd(ID_CHORD_POSITION_8, "&Position 8\tAlt+8"),
                    }),
                cmd(ID_CHORD_OCTAVE_SHIFT, "&Octave shift"),
                sep(),
                cmd(ID_CHORD_INFO, "&Get chord info..."),
                cmd(ID_CHORD_MORE_VOICINGS, "&More voicings..."),
                sep(),
                cmd(ID_CHORD_SETTINGS, "&Settings..."),
                cmd(ID_TUNING_AND_CAPO, "&Tuning and capo..."),
            }),
        sub("&Fretboard",
            {
                cmd(ID_FRET_MOUSE_TRACING, "&Mouse tracing"),
                cmd(ID_FRET_MARKERS, "Fret &markers"),
                cmd(ID_FRET_DEGREES, "&Degrees"),
                cmd(ID_SHUT_UP, "&Shut up!"),
                sep(),
                cmd(ID_SCALE_HOLD_KEY, "&Hold Key"),
                cmd(ID_SCALE_CHORD_MATCHES, "&Get chord matches"),
                cmd(ID_SCALE_REFRESH_MATCHES, "&Refresh scale matches"),
                cmd(ID_SCALE_SHOW_COMMENTS, "&Show comments"),
                cmd(ID_FRET_NAME_CHORD, "&Name this chord..."),
                sep(),
                cmd(ID_FRET_LOCK_CONFIG, "&Lock configuration"),
                sub("Free &configuration operations",
                    {
                        cmd(ID_FRET_NEW_CONFIG, "&New"),
                        cmd(ID_FRET_OPEN_CONFIG, "&Open"),
                        cmd(ID_FRET_SAVE_CONFIG, "&Save"),
                        cmd(ID_FRET_CONFIG_COMMENTS, "&Comments"),
                        cmd(ID_FRET_MOVE_LEFT, "Move &Left"),
                        cmd(ID_FRET_MOVE_RIGHT, "Move &Right"),
                        cmd(ID_FRET_REMOVE_MARKS, "&Remove all marks"),
                    }),
                sep(),
                cmd(ID_FRET_SETTINGS, "&Settings..."),
            }),
        sub("&Window",
            {
                cmd(ID_FILE_CLOSE, "C&lose\tCtrl+F4"),
                cmd(ID_WINDOW_CASCADE, "&Cascade"),
                cmd(ID_WINDOW_TILE, "&Tile"),
                cmd(ID_WINDOW_ARRANGE, "&Arrange Icons"),
                {MenuItemKind::WindowList, ID_WINDOW_FIRST, "", {}},
            }),
        sub("&Help",
            {
                cmd(ID_HELP_TOPICS, "&Help Topics"),
                sep(),
                cmd(ID_APP_ABOUT, "&About Quor..."),
                cmd(ID_APP_ABOUT_AUTHOR, "&About the author..."),
                sep(),
                cmd(ID_TIP_OF_THE_DAY, "&Tip of the day..."),
            }),
    };
}

// Walks the tree depth first, so the output keeps the order in which a reader meets the items from
// top to bottom. One path list serves the whole walk as a stack: it holds the submenus open at the
// moment, and each item stores its own copy. A submenu gives no entry of its own, so an empty one
// leaves no trace in the output.
void flattenInto(const std::vector<MenuItem> &menu, QStringList &path, std::vector<MenuPathItem> &out) {
    for (const MenuItem &item : menu) {
        if (item.kind == MenuItemKind::Submenu) {
            // The push and the pop must stay paired, or later siblings would inherit this
            // submenu's name. The text goes in with its mnemonic: the item for ID_VIEW_ZOOM_IN
            // ends up with the path "&View", "&Zoom".
            path.push_back(item.text);
            flattenInto(item.children, path, out);
            path.pop_back();
        } else if (item.kind != MenuItemKind::Separator) {
            // Stores a pointer into the caller's tree, not a copy of the item. The recent-file and
            // window-list entries come through here too, since only separators are dropped.
            out.push_back({path, &item});
        }
    }
}

} // namespace

// The order is that of the table, and some entries have an empty tool tip. The table is a
// namespace-scope object, set up during static initialization, so static initializers in other
// source files must not count on it being ready.
const std::vector<CommandStrings> &commandStrings() {
    return kStrings;
}

// Returns null for an id without an entry, so callers have to test the result. The pointer leads
// into the constant table and stays valid while the program runs.
const CommandStrings *findCommandStrings(int id) {
    // The index is built once, on the first call, and holds pointers instead of copies. That works
    // because the table never grows or moves after its construction. Should two entries carry the
    // same id, emplace keeps the earlier one and ignores the later.
    static const std::unordered_map<int, const CommandStrings *> index = [] {
        std::unordered_map<int, const CommandStrings *> map;
        for (const CommandStrings &entry : kStrings)
            map.emplace(entry.id, &entry);
        return map;
    }();
    const auto it = index.find(id);
    return it == index.end() ? nullptr : it->second;
}

// Each call returns the same tree. The item pointers that flattenMenu() takes from it therefore
// stay valid after the call, which would not hold if the tree were built anew each time.
const std::vector<MenuItem> &mainMenu() {
    static const std::vector<MenuItem> menu = buildMainMenu();
    return menu;
}

// Takes the part before the first tab: "&New\tCtrl+N" gives "&New", with the mnemonic still in it.
// A text without a tab comes back whole.
QString menuItemLabel(const QString &text) {
    return text.section(QLatin1Char('\t'), 0, 0);
}

// Takes everything after the first tab: "Zoom &in\tCtrl++" gives "Ctrl++". A text without a tab
// gives an empty string, which means that the item shows no key.
QString menuItemShortcut(const QString &text) {
    return text.section(QLatin1Char('\t'), 1);
}

// The result points into the menu passed in, so that menu must outlive it and must not change
// meanwhile. A temporary menu would leave every pointer dangling once the call's full expression
// ends. Items at the top level get an empty path.
std::vector<MenuPathItem> flattenMenu(const std::vector<MenuItem> &menu) {
    std::vector<MenuPathItem> out;
    QStringList path;
    flattenInto(menu, path, out);
    return out;
}

// Returns the text as the menu stores it, mnemonic and key included; menuItemLabel() and
// menuItemShortcut() split it. For ID_SHUT_UP the result is "Shut &up !", the first of its two
// items. An empty result does not prove that the id is absent, because the window-list entry is
// found but has an empty text.
QString menuTextOf(int id) {
    // Flattens the tree again on each call and searches it from the start, so the cost grows with
    // the size of the menu. Submenus and separators are not in the list, so their ID_NONE cannot
    // match.
    for (const MenuPathItem &entry : flattenMenu(mainMenu()))
        if (entry.item->id == id)
            return entry.item->text;
    // Reached by commands that have no menu item, such as ID_EDIT_PASTE, for which the menu offers
    // only the two sequence pastes.
    return {};
}

// A command may have several keys, each in an entry of its own, but a key stands here only once,
// so it leads to one command. Where a menu text shows a key, that key comes first among the
// command's entries: "Ctrl+Z" before "Alt+Backspace", "Ctrl+F4" before "Ctrl+W". Keep that order
// when adding keys, since acceleratorKeysOf() passes it on.
const std::vector<Accelerator> &mainAccelerators() {
    // "Ctrl+=" stands beside "Ctrl++" because on many keyboards the plus sign is Shift and the
    // equals key; with both entries, zooming in needs no Shift there.
    static const std::vector<Accelerator> table = {
        {"Ctrl+N", ID_FILE_NEW},       {"Ctrl+O", ID_FILE_OPEN},   {"Ctrl+S", ID_FILE_SAVE},
        {"Ctrl+P", ID_FILE_PRINT},     {"Ctrl+Z", ID_EDIT_UNDO},   {"Alt+Backspace", ID_EDIT_UNDO},
        {"Ctrl+X", ID_EDIT_CUT},       {"Shift+Del", ID_EDIT_CUT}, {"Ctrl+C", ID_EDIT_COPY},
        {"Ctrl+Ins", ID_EDIT_COPY},    {"Ctrl+V", ID_EDIT_PASTE},  {"Shift+Ins", ID_EDIT_PASTE},
        {"F6", ID_NEXT_PANE},          {"Shift+F6", ID_PREV_PANE}, {"F1", ID_HELP},
        {"Shift+F1", ID_CONTEXT_HELP}, {"Ctrl+Y", ID_EDIT_REDO},   {"Ctrl+Shift+Z", ID_EDIT_REDO},
        {"Ctrl+F4", ID_FILE_CLOSE},    {"Ctrl+W", ID_FILE_CLOSE},
        {"Ctrl++", ID_VIEW_ZOOM_IN},   {"Ctrl+=", ID_VIEW_ZOOM_IN}, {"Ctrl+-", ID_VIEW_ZOOM_OUT},
        {"Ctrl+0", ID_VIEW_ZOOM_100},
        // The chord panel's positions, from anywhere in the window.
        {"Alt+1", ID_CHORD_POSITION_1}, {"Alt+2", ID_CHORD_POSITION_2}, {"Alt+3", ID_CHORD_POSITION_3},
        {"Alt+4", ID_CHORD_POSITION_4}, {"Alt+5", ID_CHORD_POSITION_5}, {"Alt+6", ID_CHORD_POSITION_6},
        {"Alt+7", ID_CHORD_POSITION_7}, {"Alt+8", ID_CHORD_POSITION_8},
    };
    return table;
}

// Collects the keys in table order: ID_EDIT_REDO gives "Ctrl+Y", then "Ctrl+Shift+Z". A command
// without a key, such as ID_FILE_SAVE_AS, gives an empty list.
QStringList acceleratorKeysOf(int id) {
    QStringList keys;
    for (const Accelerator &accelerator : mainAccelerators())
        if (accelerator.id == id)
            keys.push_back(accelerator.keys);
    return keys;
}

// The buttons are a plain list of ids, without a kind as menu items have, so a gap is written as
// the special id ID_SEPARATOR. Code that walks the list must test for it before it looks up a
// command. Here it parts the three file buttons from printing and the About box.
const ToolbarLayout &mainToolbar() {
    static const ToolbarLayout bar = {
        IDR_MAIN_TOOLBAR,
        "Main",
        16,
        15,
        {ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_SAVE, ID_SEPARATOR, ID_FILE_PRINT, ID_APP_ABOUT}};
    return bar;
}

// The ids are those of the sequence player submenu, so a button and its menu item stand for the
// same command. Only four of that submenu's commands have a button here.
const ToolbarLayout &seqPlayerToolbar() {
    static const ToolbarLayout bar = {
        IDR_SEQ_PLAYER_TOOLBAR,
        "Sequence player",
        16,
        15,
        {ID_SEQ_PLAY, ID_SEQ_STOP, ID_SEPARATOR, ID_SEQ_GO_TO_START, ID_SEQ_GO_TO_END}};
    return bar;
}

// Eleven commands in five groups. The two paste buttons use ID_SEQ_PASTE_BEFORE and
// ID_SEQ_PASTE_AFTER, as the Edit menu does, and not ID_EDIT_PASTE, which the paste keys send.
// Inserting before comes ahead of inserting after here, the reverse of the menu's order.
const ToolbarLayout &seqEditToolbar() {
    static const ToolbarLayout bar = {
        IDR_SEQ_EDIT_TOOLBAR,
        "Sequence edit",
        16,
        15,
        {ID_SEQ_INSERT_AT_BEGINNING, ID_SEQ_INSERT_BEFORE, ID_SEQ_INSERT_AFTER, ID_SEQ_REPLACE, ID_SEPARATOR,
         ID_EDIT_CUT, ID_EDIT_COPY, ID_SEQ_PASTE_BEFORE, ID_SEQ_PASTE_AFTER, ID_SEPARATOR, ID_SEQ_REMOVE_ALL,
         ID_SEPARATOR, ID_SEQ_SEND_TO_CHORD_PANEL, ID_SEPARATOR, ID_SEQ_PROPERTIES}};
    return bar;
}

// The first entry differs from the others: it has ID_SEPARATOR and an empty text, while the next
// three each have an indicator id and a label. Code that walks the list must allow for a pane
// without text.
const std::vector<StatusIndicator> &statusIndicators() {
    static const std::vector<StatusIndicator> panes = {
        {ID_SEPARATOR, ""},
        {ID_INDICATOR_CAPS, "CAP"},
        {ID_INDICATOR_NUM, "NUM"},
        {ID_INDICATOR_SCRL, "SCRL"},
    };
    return panes;
}

QString statusIdleMessage() {
    return QStringLiteral("Ready");
}

QString mainWindowTitle() {
    return QStringLiteral("Quor");
}

// The same name is written out in the menu and in several prompts and tool tips above. They do not
// take it from here, so a new name has to be changed there as well.
QString chordPanelTitle() {
    return QStringLiteral("Velisto");
}

QString fretboardPanelTitle() {
    return QStringLiteral("Fretboard");
}

// Finds a readable name in three steps: the tool tip, then the cleaned menu label, then the
// prompt. ID_TIP_OF_THE_DAY has no tool tip, so its menu text "&Tip of the day..." gives "Tip of
// the day". ID_FRET_CHECK has neither a tool tip nor a menu item and gets its prompt.
QString commandAccessibleName(int id) {
    const CommandStrings *strings = findCommandStrings(id);
    // Trimmed both for the test and for the result: a tip of blanks counts as none, and the
    // leading space of " Type selection box" does not reach the name.
    if (strings != nullptr && !strings->toolTip.trimmed().isEmpty())
        return strings->toolTip.trimmed();
    // The key has to go first. In a text such as "&Open...\tCtrl+O" the dots are at the end only
    // once the tab and the key are cut off.
    QString label = menuItemLabel(menuTextOf(id));
    // Removes an ampersand unless another follows it. A single one marks the mnemonic and
    // disappears; of a doubled one, which menus show as a real ampersand, one stays, so "A && B"
    // becomes "A & B".
    label.remove(QRegularExpression(QStringLiteral("&(?!&)")));
    // Trimmed before the loop, since a trailing space would hide the dots from endsWith(). The
    // loop then takes off one dot at a time, however many there are.
    label = label.trimmed();
    while (label.endsWith(QLatin1Char('.')))
        label.chop(1);
    // Empty when the command has no menu item or when the item's text is empty, as for
    // ID_WINDOW_FIRST, which goes on to its prompt "Activate this window".
    if (!label.isEmpty())
        return label;
    // An id that has neither texts nor a menu item gives an empty string, so a caller has to be
    // ready for a command without a name.
    return strings != nullptr ? strings->prompt : QString();
}
