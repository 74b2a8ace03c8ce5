// The main window's fixed resources as data: the string table of command
// prompts, menu 128, accelerator table 128, the three toolbars and the
// status bar indicators. The main frame turns them into one QAction per
// command id, menus and bars; nothing here makes a widget.
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// A string-table entry of a command or control: the status-bar prompt and
// the tool tip (empty where the program has none).
struct CommandStrings {
    int id;
    QString prompt;
    QString toolTip;
};

// What a screen reader calls a command's button or a control: its tool
// tip, else its menu text without the mnemonic and the dots, else its
// prompt; empty for an id without texts.
QString commandAccessibleName(int id);

// Every entry, in no particular order; ids are unique.
const std::vector<CommandStrings> &commandStrings();
// The entry of id, or nullptr when the id has none.
const CommandStrings *findCommandStrings(int id);

// WindowList stands for the numbered entries of the open sequence windows.
enum class MenuItemKind { Command, Separator, Submenu, RecentFiles, WindowList };

struct MenuItem {
    MenuItemKind kind;
    int id;                         // the command (Command, RecentFiles); ID_NONE otherwise
    QString text;                   // with "&" mnemonic and, after a tab, the shortcut shown
    std::vector<MenuItem> children; // Submenu only
};

// Menu 128: the menu bar's top-level submenus, in order. The RecentFiles
// item is the greyed "Recent File" placeholder that the recent-file list
// (up to four entries, ID_FILE_MRU_FILE1..4) replaces.
const std::vector<MenuItem> &mainMenu();

// The part of an item text before the tab, and the shortcut text after it.
QString menuItemLabel(const QString &text);
QString menuItemShortcut(const QString &text);

// Every command item of a menu tree, depth first, with the texts of the
// submenus that lead to it ("&View" > "&Toolbars").
struct MenuPathItem {
    QStringList path;
    const MenuItem *item;
};
std::vector<MenuPathItem> flattenMenu(const std::vector<MenuItem> &menu);

// The text of the first menu item that carries id ("" when none does).
QString menuTextOf(int id);

// Accelerator table 128. Keys are in QKeySequence's portable text form.
struct Accelerator {
    QString keys;
    int id;
};
const std::vector<Accelerator> &mainAccelerators();
// The keys of every accelerator of id, in table order.
QStringList acceleratorKeysOf(int id);

// A toolbar: its resource id (which names its button pictures), the bar
// title, the button size in pixels and the buttons, ID_SEPARATOR between
// groups.
struct ToolbarLayout {
    int id;
    QString title;
    int buttonWidth;
    int buttonHeight;
    std::vector<int> buttons;
};
const ToolbarLayout &mainToolbar();
const ToolbarLayout &seqPlayerToolbar();
const ToolbarLayout &seqEditToolbar();

// The status bar panes, left to right: ID_SEPARATOR for the message pane,
// then the key indicators with the text each shows while its key is on.
struct StatusIndicator {
    int id;
    QString text;
};
const std::vector<StatusIndicator> &statusIndicators();
// What the message pane shows when no prompt is up.
QString statusIdleMessage();

// The main window's title (first field of string 128).
QString mainWindowTitle();

// Titles of the two docked panels.
QString chordPanelTitle();
QString fretboardPanelTitle();
