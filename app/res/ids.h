// Every numeric identifier of the program: commands, controls, bitmaps,
// icons, cursors, dialogs, menus, toolbars, strings and window timers.
// Numbers are shared between kinds (bitmap 1051 and control 1051 are not
// the same thing), so each kind has its own prefix:
//   ID_    commands (menu items, accelerators, toolbar and panel buttons)
//   IDC_   controls that are not commands
//   IDB_   bitmaps (panel button images, pictures)
//   IDI_   icons       IDCUR_ cursors
//   IDD_   dialog templates
//   IDR_   menus, accelerator tables, toolbars and shared resources
//   IDS_   string-table entries that are not command prompts
//   IDT_   window timers
#pragma once

enum ResourceId : int {
    ID_NONE = -1,     // a control without an identifier (labels, frames, pictures)
    ID_SEPARATOR = 0, // a separator in a toolbar, or the status bar's message pane

    // Standard dialog buttons.
    IDOK = 1,
    IDCANCEL = 2,

    // Resources shared by the main frame: menu, accelerators, main toolbar,
    // frame icon and title string.
    IDR_MAINFRAME = 128,
    IDR_MAIN_MENU = 128,
    IDR_MAIN_ACCELERATORS = 128,
    IDR_MAIN_TOOLBAR = 128,
    IDI_QUOR = 128,
    IDS_MAIN_TITLE = 128,
    // The sequence document type: template strings and document icon.
    IDR_QUOR_DOC_TYPE = 129,
    IDI_QUOR_DOC = 129,
    IDS_QUOR_DOC_TYPE = 129,
    // Context menus.
    IDR_FRET_CONTEXT_MENU = 121,
    IDR_SEQ_CONTEXT_MENU = 124,
    // Sequence toolbars (and their button strips).
    IDR_SEQ_PLAYER_TOOLBAR = 1061,
    IDR_SEQ_EDIT_TOOLBAR = 1067,

    // Dialog templates.
    IDD_ABOUT = 100,
    IDD_CHORD_PANEL = 105,
    IDD_FRET_PANEL = 108,
    IDD_TIP = 114,
    IDD_CHORD_SETTINGS = 148,
    IDD_FRET_INFO = 1045,
    IDD_PATTERN = 1049,
    IDD_FRETSET_BACK = 1053,
    IDD_FRETSET_PLAYER = 1054,
    IDD_FRETSET_VIEW = 1055,
    IDD_FRETSET_COLORS = 1056,
    IDD_FRETSET_GENERAL = 1057,
    IDD_SEQSET_PLAY = 1069,
    IDD_SEQSET_VIEW = 1070,
    IDD_AUTHOR = 1071,
    IDD_SEQSET_COLOR = 1074,
    IDD_SEQSET_TITLE = 1076,
    IDD_CHORD_INFO = 1078,
    IDD_CHORD_MATCHES = 1081,

    // Bitmaps.
    IDB_SPLASH = 107,
    IDB_TIP_BULB = 113,
    IDB_CHORD_INFO = 155,
    IDB_STRUM = 156,
    IDB_ARPEGGIO = 157,
    IDB_SHUT_UP = 159,
    IDB_SETTINGS = 160,
    IDB_FRET_NEW_CONFIG = 1038,
    IDB_FRET_SAVE_CONFIG = 1039,
    IDB_FRET_OPEN_CONFIG = 1040,
    IDB_FRET_CONFIG_COMMENTS = 1044,
    IDB_FRET_MOVE_LEFT = 1046,
    IDB_FRET_MOVE_RIGHT = 1047,
    IDB_FRET_REMOVE_MARKS = 1048,
    IDB_PATTERN_SETTINGS = 1050,
    IDB_CONTINUOUS_IDLE = 1051,
    IDB_CONTINUOUS_PLAYING = 1052,
    IDB_AUTHOR = 1072,
    IDB_MOUSE_TRACING = 1077,
    IDB_HOLD_KEY = 1079,
    IDB_CHORD_MATCHES = 1080,
    IDB_REFRESH_MATCHES = 1082,
    IDB_LOCK_CONFIG = 1083,
    IDB_SCALE_COMMENTS = 1084,

    // Cursors.
    IDCUR_DRAG_CHORD = 1058,

    // Application and file commands.
    ID_TIP_OF_THE_DAY = 115,
    ID_FILE_NEW = 57600,
    ID_FILE_OPEN = 57601,
    ID_FILE_CLOSE = 57602,
    ID_FILE_SAVE = 57603,
    ID_FILE_SAVE_AS = 57604,
    ID_FILE_PRINT_SETUP = 57606,
    ID_FILE_PRINT = 57607,
    ID_FILE_PRINT_DIRECT = 57608,
    // Exports of the active sequence (ours, below Print Setup).
    ID_FILE_EXPORT_PDF = 32900,
    ID_FILE_EXPORT_MIDI = 32901,
    ID_FILE_EXPORT_WAV = 32902,
    ID_FILE_EXPORT_MUSICXML = 32903,
    ID_FILE_EXPORT_IMAGE = 32904,
    // The active sequence as a ChordPro song.
    ID_FILE_EXPORT_CHORDPRO = 32905,
    // Ours: naming the checked shape, and the mirrored view for left-handed players.
    ID_FRET_NAME_CHORD = 32910,
    ID_VIEW_LEFT_HANDED = 32911,
    // Ours: redo, printing in black on white, and the Window menu with its
    // list of open sequence windows (one id per entry).
    ID_EDIT_REDO = 32920,
    ID_FILE_PRINT_WHITE = 32921,
    ID_WINDOW_CASCADE = 32922,
    ID_WINDOW_TILE = 32923,
    ID_WINDOW_ARRANGE = 32924,
    ID_WINDOW_FIRST = 32930,
    ID_WINDOW_LAST = 32938,
    // Ours: fret numbers and inlay dots on the neck.
    ID_FRET_MARKERS = 32940,
    // Ours: the zoom, applied at once; the menu's note says so; one step in and out.
    ID_VIEW_ZOOM_100 = 32941,
    ID_VIEW_ZOOM_125 = 32942,
    ID_VIEW_ZOOM_150 = 32943,
    ID_VIEW_ZOOM_200 = 32944,
    ID_VIEW_ZOOM_AT_ONCE = 32945,
    ID_VIEW_ZOOM_IN = 32946,
    ID_VIEW_ZOOM_OUT = 32947,
    // Ours: transposing a sequence, the tuning and capo, and every voicing of the chord.
    ID_SEQ_TRANSPOSE = 32960,
    ID_TUNING_AND_CAPO = 32961,
    ID_CHORD_MORE_VOICINGS = 32962,
    // Ours: the diagrams, the fretboard and the sequences in the desktop's colours.
    ID_VIEW_DESKTOP_COLOURS = 32963,
    // Ours: practising a sequence.
    ID_SEQ_PRACTICE = 32980,
    ID_SEQ_METRONOME = 32981,
    ID_SEQ_COUNT_IN = 32982,
    ID_SEQ_LOOP = 32983,
    ID_SEQ_LOOP_SELECTION = 32984,
    ID_SEQ_PLAY_ALONG = 32985,
    // Ours: each chord's function in the sequence's key under its thumbnail.
    ID_VIEW_ROMAN_NUMERALS = 32990,
    ID_VIEW_NASHVILLE_NUMBERS = 32991,
    // Ours: the fretboard's cells labelled with their degrees.
    ID_FRET_DEGREES = 32992,
    ID_FILE_PRINT_PREVIEW = 57609,
    ID_FILE_MRU_FILE1 = 57616,
    ID_FILE_MRU_FILE2 = 57617,
    ID_FILE_MRU_FILE3 = 57618,
    ID_FILE_MRU_FILE4 = 57619,
    ID_EDIT_COPY = 57634,
    ID_EDIT_CUT = 57635,
    ID_EDIT_PASTE = 57637,
    ID_EDIT_UNDO = 57643,
    ID_APP_ABOUT = 57664,
    ID_APP_EXIT = 57665,
    ID_HELP_TOPICS = 57667,
    ID_CONTEXT_HELP = 57669,
    ID_HELP = 57670,
    ID_DEFAULT_HELP = 57671,
    ID_NEXT_PANE = 57680,
    ID_PREV_PANE = 57681,
    ID_APP_ABOUT_AUTHOR = 32826,

    // Bars and their View commands (a bar's window carries its toggle's id).
    ID_VIEW_TOOLBAR = 59392,
    ID_VIEW_STATUS_BAR = 59393,
    ID_VIEW_FRETBOARD = 59396,
    ID_VIEW_CHORD_PANEL = 59397,
    ID_VIEW_SEQ_PLAYER_TOOLBAR = 32813,
    ID_VIEW_SEQ_EDIT_TOOLBAR = 32814,
    ID_VIEW_ARRANGE_TOOLBARS = 32833,

    // Status bar indicators.
    ID_INDICATOR_CAPS = 59137,
    ID_INDICATOR_NUM = 59138,
    ID_INDICATOR_SCRL = 59139,

    // Internal messages sent as commands.
    ID_REFRESH_CHORD_PANEL = 61448, // apply the current chord to the chord panel
    ID_REDRAW_FRETBOARD = 32788,    // also a sequence view's auto-scroll step

    // Chord panel: commands.
    ID_CHORD_POSITION_1 = 1016,
    ID_CHORD_POSITION_2 = 1005,
    ID_CHORD_POSITION_3 = 1010,
    ID_CHORD_POSITION_4 = 1011,
    ID_CHORD_POSITION_5 = 1012,
    ID_CHORD_POSITION_6 = 1013,
    ID_CHORD_POSITION_7 = 1014,
    ID_CHORD_POSITION_8 = 1015,
    ID_CHORD_OCTAVE_SHIFT = 1021,
    ID_CHORD_INFO = 1020,
    ID_CHORD_SETTINGS = 1019,
    ID_CHORD_STRUM = 1031,
    ID_CHORD_ARPEGGIO = 161,
    ID_CHORD_CONTINUOUS = 1085,
    ID_SHUT_UP = 1033,
    ID_PATTERN_SETTINGS = 1036,
    // Chord panel: controls.
    IDC_CHORD_DIAGRAM = 1017,
    IDC_PITCH_BOX = 61446,
    IDC_TYPE_BOX = 1009,

    // Fretboard panel: commands.
    ID_FRET_MOUSE_TRACING = 1052,
    ID_FRET_SETTINGS = 1053,
    ID_FRET_LOCK_CONFIG = 1056,
    ID_FRET_OPEN_CONFIG = 1057,
    ID_FRET_SAVE_CONFIG = 1058,
    ID_FRET_NEW_CONFIG = 1059,
    ID_FRET_CONFIG_COMMENTS = 1061,
    ID_FRET_MOVE_LEFT = 1068,
    ID_FRET_MOVE_RIGHT = 1069,
    ID_FRET_REMOVE_MARKS = 1070,
    ID_FRET_CHECK = 32789,
    ID_FRET_MARK = 32791,
    ID_SCALE_HOLD_KEY = 1156,
    ID_SCALE_CHORD_MATCHES = 1159,
    ID_SCALE_REFRESH_MATCHES = 1169,
    ID_SCALE_SHOW_COMMENTS = 1170,
    // Fretboard panel: controls.
    IDC_FRET_DISPLAY = 1051,
    IDC_MOUSE_TRACING_TEXT = 1048,
    IDC_FRET_MODE_BOX = 1046,
    IDC_SCALE_BOX = 1047,
    IDC_SCALE_KEY_BOX = 1155,

    // Sequence commands.
    ID_SEQ_PLAY = 32804,
    ID_SEQ_STOP = 32805,
    ID_SEQ_INSERT_AFTER = 32806,
    ID_SEQ_INSERT_BEFORE = 32807,
    ID_SEQ_REMOVE_ALL = 32808,
    ID_SEQ_REPLACE = 32809,
    ID_SEQ_INSERT_AT_BEGINNING = 32815,
    ID_SEQ_PROPERTIES = 32818,
    ID_SEQ_SEND_TO_CHORD_PANEL = 32820,
    ID_SEQ_GO_TO_START = 32823,
    ID_SEQ_GO_TO_END = 32824,
    ID_SEQ_PASTE_BEFORE = 32827,
    ID_SEQ_PASTE_AFTER = 32829,
    ID_SEQ_INVERT = 32831,
    ID_SEQ_MODIFY_PATTERN = 32832,

    // Note names "C" .. "B" (note number = id - IDS_NOTE_C).
    IDS_NOTE_C = 32792,
    IDS_NOTE_B = 32803,
    // General MIDI instrument names "0 ..." .. "127 ..." (program = id - first).
    IDS_INSTRUMENT_FIRST = 9001,
    IDS_INSTRUMENT_LAST = 9128,

    // Window timers.
    IDT_SPLASH = 1,
    IDT_ARPEGGIO = 9999,

    // About box (template 100).
    IDC_ABOUT_MEMORY = 1001,
    IDC_ABOUT_DISK = 1002,

    // Tip of the day (template 114).
    IDC_TIP_PICTURE = 1000,
    IDC_TIP_STARTUP = 1001,
    IDC_TIP_NEXT = 1002,
    IDC_TIP_TEXT = 1004,

    // Chord info (template 1078). Per-string controls count down from the
    // low E string: the control of string i is <LOW_E id> - i.
    IDC_INFO_CHORD_NAME = 1126,
    IDC_INFO_ALCHEMY = 1127,
    IDC_INFO_FRET_HIGH_E = 1128,
    IDC_INFO_FRET_LOW_E = 1133,
    IDC_INFO_PITCH_HIGH_E = 1134,
    IDC_INFO_PITCH_LOW_E = 1139,
    IDC_INFO_INTERVAL_HIGH_E = 1140,
    IDC_INFO_INTERVAL_LOW_E = 1145,
    IDC_INFO_HALFTONES_HIGH_E = 1146,
    IDC_INFO_HALFTONES_LOW_E = 1151,
    IDC_INFO_POSITION = 1152,
    IDC_INFO_MOVEABLE = 1153,
    IDC_INFO_POSITION_COUNT = 1154,

    // Chord panel settings (template 148).
    IDC_CHORDSET_SHOW_BARRE = 1028,
    IDC_CHORDSET_SHOW_FINGERING = 1029,
    IDC_CHORDSET_MARK_ROOT = 1030,
    IDC_CHORDSET_INSTRUMENT = 1035,
    IDC_CHORDSET_ARPEGGIO_SPEED = 1038,
    IDC_CHORDSET_STACCATO = 1086,

    // Pattern settings (template 1049).
    IDC_PATTERN_GRID = 1077,
    IDC_PATTERN_LOAD = 1079,
    IDC_PATTERN_SAVE = 1080,
    IDC_PATTERN_NEW = 1081,
    IDC_PATTERN_NAME = 1082,
    IDC_PATTERN_LENGTH = 1084,

    // Fretboard configuration info (template 1045).
    IDC_FRETINFO_TITLE = 1062,
    IDC_FRETINFO_COMMENTS = 1064,

    // Chord matches (template 1081).
    IDC_MATCHES_LIST = 1160,
    IDC_MATCHES_HEADING = 1161,
    IDC_MATCHES_COUNT = 1162,
    IDC_MATCHES_HIDE_MAJOR = 1163,
    IDC_MATCHES_HIDE_MINOR = 1164,
    IDC_MATCHES_HIDE_OTHER_KEYS = 1165,
    IDC_MATCHES_HIDE_CURRENT_KEY = 1166,
    IDC_MATCHES_HIDE_HIGHER_POSITIONS = 1167,
    IDC_MATCHES_SHOW_CHORD = 1168,

    // Sequence properties: "Title" page (template 1076).
    IDC_SEQTITLE_TITLE = 1122,
    IDC_SEQTITLE_SUBTITLE = 1123,
    IDC_SEQTITLE_AUTHOR = 1124,
    IDC_SEQTITLE_COMMENTS = 1125,
    // Ours: the sequence's key on the "Title" page.
    IDC_SEQTITLE_KEY = 1190,
    // "Sequence player" page (template 1069).
    IDC_SEQPLAY_TEST = 1101,
    IDC_SEQPLAY_INSTRUMENT = 1102,
    IDC_SEQPLAY_NOTE_DECAY = 1105,
    IDC_SEQPLAY_SPEED = 1106,
    IDC_SEQPLAY_REPEAT = 1107,
    IDC_SEQPLAY_TRACK_CURRENT = 1110,
    IDC_SEQPLAY_TRACK_CHORD_PANEL = 1111,
    IDC_SEQPLAY_TRACK_FRETBOARD = 1112,
    IDC_SEQPLAY_AUTOREWIND = 1113,
    // "Chord aspect" page (template 1070).
    IDC_SEQVIEW_CHORD_TYPE = 1108,
    IDC_SEQVIEW_CHORD_PITCH = 1109,
    IDC_SEQVIEW_POSITION = 1114,
    IDC_SEQVIEW_CHORD_NUMBER = 1115,
    IDC_SEQVIEW_SEPARATION_FRAME = 1117,
    IDC_SEQVIEW_SEPARATION_UNDERLINE = 1118,
    IDC_SEQVIEW_SEPARATION_NONE = 1119,
    IDC_SEQVIEW_SEPARATION_VERT_LINE = 1120,
    IDC_SEQVIEW_THUMBNAIL = 1121,
    // "Colors" page (template 1074).
    IDC_SEQCOLOR_BACKGROUND = 1089,
    IDC_SEQCOLOR_SELECTION = 1090,
    IDC_SEQCOLOR_THUMBNAIL = 1091,
    IDC_SEQCOLOR_SEPARATORS = 1092,
    IDC_SEQCOLOR_CHORD_NAMES = 1093,
    IDC_SEQCOLOR_NORMAL_TEXT = 1094,
    IDC_SEQCOLOR_TITLE = 1095,
    IDC_SEQCOLOR_COMMENTS = 1096,
    // Preview area of the "Chord aspect", "Colors" and fretboard "Colors" pages.
    IDC_PREVIEW = 1098,

    // Fretboard settings: "Note player" page (template 1054).
    IDC_FRETPLAYER_INSTRUMENT = 1035,
    IDC_FRETPLAYER_ONLY_CHECKED = 1055,
    IDC_FRETPLAYER_STACCATO = 1087,
    IDC_FRETPLAYER_TEST = 1101,
    // "Colors" page (template 1056).
    IDC_FRETCOLOR_FRETBOARD = 1089,
    IDC_FRETCOLOR_STRING_NAMES = 1090,
    IDC_FRETCOLOR_CHECKED = 1091,
    IDC_FRETCOLOR_MARKED = 1092,
    IDC_FRETCOLOR_BACKGROUND = 1093,
    IDC_FRETCOLOR_RESTORE_DEFAULTS = 1094,
    // "View" page (template 1055).
    IDC_FRETVIEW_MARK_ROOT = 1030,
    IDC_FRETVIEW_STRING_NAMES = 1092,
    IDC_FRETVIEW_CHORD_OVER_SCALE = 1158,
    // "Background image" page (template 1053).
    IDC_FRETBACK_IMAGE_PATH = 1090,
    IDC_FRETBACK_BROWSE = 1091,
    IDC_FRETBACK_SHOW = 1097,
    // "General" page (template 1057).
    IDC_FRETGENERAL_LOAD = 1099,
    IDC_FRETGENERAL_SAVE = 1100,
};

// The control id of the position check box / command for position k (1..8).
constexpr int positionCommandId(int k) {
    constexpr int ids[8] = {ID_CHORD_POSITION_1, ID_CHORD_POSITION_2, ID_CHORD_POSITION_3,
                            ID_CHORD_POSITION_4, ID_CHORD_POSITION_5, ID_CHORD_POSITION_6,
                            ID_CHORD_POSITION_7, ID_CHORD_POSITION_8};
    return k >= 1 && k <= 8 ? ids[k - 1] : ID_NONE;
}
