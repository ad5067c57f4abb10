/* Resource identifiers shared by the C++ sources and pointerwright.rc.
   Keep this file to plain #defines so the resource compiler can read it. */
#ifndef POINTERWRIGHT_RESOURCE_H
#define POINTERWRIGHT_RESOURCE_H

/* Application and tray icons, each with 16, 20, 24, 32, 40, 48 and 64 px
   images: the small-icon and icon sizes at 96 to 192 dpi. */
#define IDI_APP   102   /* application icon */
#define IDI_SMALL 105   /* tray and window caption */

/* Tray icon and the main window's private messages and timer. */
#define TRAY_ICON_ID        101
#define WM_TRAYCALLBACK     0x0400  /* WM_USER: the tray icon's callback */
#define WM_APPLYSETTINGS    0x8001  /* WM_APP + 1: reload asked from another thread */
#define WM_HOOKREINSTALLS   0x8002  /* WM_APP + 2: hook reinstalls, -1 before the hook */
#define VOLUME_WATCH_TIMER  1
#define HOOK_WATCH_TIMER    2
#define TRAY_RETRY_TIMER    3       /* re-adds an icon the shell refused */

/* Tray menu commands: the WM_COMMAND identifiers of its items. */
#define IDM_FIX_CLICK          32769
#define IDM_FIX_RELEASE        32770
#define IDM_FIX_SCROLL         32771
#define IDM_DEVICE_LEFT        32772
#define IDM_DEVICE_RIGHT       32773
#define IDM_WHEEL_PASSTHROUGH  32774
#define IDM_VOLUME_CONTROL     32775
#define IDM_MOUSE_GESTURE      32776
#define IDM_HIDE_ICON          32777
#define IDM_EXIT               32868
#define IDM_HELP               32869
#define IDM_AUTOSTART          32870
#define IDM_EDIT_CONFIG        32871


/* Gesture trail overlay: its dialog template and its life timer. */
#define IDD_TRAIL_OVERLAY   108
#define TRAIL_OVERLAY_TIMER 1

/* The volume indicator: its images (type "PNG"), its dialog and timer,
   and the tick sound (type "WAVE"), all made by make_volume_art.py. */
#define IDP_VOLUME_WAVES    101  /* panel with loudspeaker and waves */
#define IDP_VOLUME_SEGMENT  103  /* one level-bar segment */
#define IDP_VOLUME_MUTE     104  /* panel with loudspeaker, no waves */
#define IDP_VOLUME_WAVES_LARGE    111  /* the same three drawn for 192 dpi */
#define IDP_VOLUME_SEGMENT_LARGE  113
#define IDP_VOLUME_MUTE_LARGE     114
#define IDW_VOLUME_TICK     106
#define IDD_VOLUME_OSD      107
#define OSD_FADE_TIMER      1

/* Texts the user sees: the string table of strings.rc, one block per
   language, each identifier in both.  Menu labels first, then the longer
   texts of message boxes and tooltips. */
#define IDS_FIX_CLICK            1001
#define IDS_FIX_RELEASE          1002
#define IDS_FIX_SCROLL           1003
#define IDS_DEVICE_MENU          1004
#define IDS_DEVICE_LEFT          1005
#define IDS_DEVICE_RIGHT         1006
#define IDS_WHEEL_PASSTHROUGH    1007
#define IDS_VOLUME_CONTROL       1008
#define IDS_MOUSE_GESTURE        1009
#define IDS_SETTINGS_MENU        1010
#define IDS_EDIT_CONFIG          1011
#define IDS_HIDE_ICON            1012
#define IDS_AUTOSTART            1013
#define IDS_HELP                 1014
#define IDS_EXIT                 1015
#define IDS_HOOK_FAILED          1100
#define IDS_TEMP_FOLDER_WARNING  1101
#define IDS_HELP_TEXT            1102  /* the about box; ends with the caption */
#define IDS_HELP_TEXT_NO_README  1120  /* the same without README.txt, for an exe alone */
#define IDS_TRAIL_HINT           1103
#define IDS_TRAIL_HINT_ACTION    1110  /* the arrows so far and their action */
#define IDS_TRAIL_HINT_NONE      1111  /* the action of arrows bound to none */

/* Gesture bindings window (bindings.rc): its tray command, its dialog and
   controls, the message that hands it a recorded gesture, and its strings.
   Action names are IDS_ACTION_NAME + the action's number (0..11). */
#define IDM_GESTURE_BINDINGS        32872
#define WM_GESTURE_RECORDED         0x8003  /* WM_APP + 3: arrows recorded */
#define IDD_BINDINGS                140
#define IDC_BINDING_LIST            1401
#define IDC_BINDING_ARROWS          1402
#define IDC_BINDING_RECORD          1403
#define IDC_BINDING_STATUS          1404
#define IDC_BINDING_ACTION          1405
#define IDC_BINDING_COMMAND         1406
#define IDC_BINDING_BROWSE          1407
#define IDC_BINDING_DELETE          1408
#define IDC_BINDING_KEY             1409    /* captures the chord pressed in it */
#define IDC_BINDING_SCOPE           1410    /* every program, the recorded one, a named one */
#define IDC_BINDING_PROGRAM         1411    /* the named program */
#define IDS_ACTION_NAME             14000   /* ..14011 */
#define IDS_MENU_GESTURE_BINDINGS   14016
#define IDS_BINDING_RECORDING       14017
#define IDS_BINDING_NO_ARROWS       14018
#define IDS_BINDING_UNBOUND         14019
#define IDS_BINDING_BOUND           14020
#define IDS_BINDING_REPLACE         14021
#define IDS_BINDING_SAVED           14022
#define IDS_BINDING_DELETED         14023
#define IDS_BINDING_NEED_ARROWS     14024
#define IDS_BINDING_NEED_COMMAND    14025
#define IDS_BINDING_COMMAND_TOO_LONG 14026
#define IDS_BINDING_COMMAND_NUMBER  14027
#define IDS_BINDING_WRITE_FAILED    14028
#define IDS_BINDING_BROWSE_FILTER   14029
#define IDS_BINDING_NO_SELECTION    14030
#define IDS_BINDING_UNKNOWN_ACTION  14031
#define IDS_BINDING_RECORD_STOPPED  14032
#define IDS_BINDING_GESTURES_OFF    14033
#define IDS_BINDING_COMMAND_LINES   14034
#define IDS_BINDING_KEY_CHOICE      14035
#define IDS_BINDING_KEY_VALUE       14036
#define IDS_BINDING_TURNED_OFF      14037
#define IDS_BINDING_SCOPE_ALL       14038
#define IDS_BINDING_SCOPE_RECORDED  14039
#define IDS_BINDING_SCOPE_NAMED     14040
#define IDS_BINDING_NOT_RECORDED    14041
#define IDS_BINDING_NEED_ACTION     14042
#define IDS_BINDING_NEED_CHORD      14043
#define IDS_BINDING_NEED_RECORDED_PROGRAM 14044
#define IDS_BINDING_BAD_PROGRAM_NAME 14045
#define IDS_BINDING_BOUND_IN        14046
#define IDS_BINDING_LAST            14046
#define IDS_APP_KEY_NAME            14048   /* ..14060: the app keys of the action list */

/* The middle button under "设备" */
#define IDM_DEVICE_MIDDLE           32880
#define IDS_DEVICE_MIDDLE           1022
/* The counts line at the top of the tray menu: a format, not a label, so
   its text lies above the labels' range */
#define IDM_FILTER_COUNTS           32881
#define IDS_FILTER_COUNTS           1130

/* Gestures and passthrough step aside while a full-screen program is in
   front */
#define IDM_FULL_SCREEN_ASIDE       32882
#define IDS_FULL_SCREEN_ASIDE       1024

/* The settings window (options.rc): its tray command, its dialog and the
   program chooser it opens, their controls, its counts timer and texts. */
#define IDM_OPTIONS                 32890
#define IDD_OPTIONS                 150
#define IDD_OPTIONS_ADD             151
#define OPTIONS_COUNTS_TIMER        1
#define IDC_OPT_FIX_CLICK           1501
#define IDC_OPT_FIX_RELEASE         1502
#define IDC_OPT_FIX_SCROLL          1503
#define IDC_OPT_CLICK_INTERVAL      1504
#define IDC_OPT_RELEASE_INTERVAL    1505
#define IDC_OPT_SCROLL_INTERVAL     1506
#define IDC_OPT_DEVICE_LEFT         1507
#define IDC_OPT_DEVICE_RIGHT        1508
#define IDC_OPT_DEVICE_MIDDLE       1509
#define IDC_OPT_COUNTS              1510
#define IDC_OPT_PASSTHROUGH         1511
#define IDC_OPT_MULTIPLIER          1512
#define IDC_OPT_RAISE               1513
#define IDC_OPT_FULL_SCREEN         1514
#define IDC_OPT_VOLUME              1515
#define IDC_OPT_VOLUME_KEY          1516
#define IDC_OPT_VOLUME_STEPS        1517
#define IDC_OPT_VOLUME_SOUND        1518
#define IDC_OPT_VOLUME_OSD          1519
#define IDC_OPT_VOLUME_WATCH        1520
#define IDC_OPT_GESTURE             1521
#define IDC_OPT_GESTURE_KEY         1522
#define IDC_OPT_GESTURE_TRAIL       1523
#define IDC_OPT_GESTURE_AT          1524
#define IDC_OPT_BINDINGS            1525
#define IDC_OPT_EXCLUSIONS          1526
#define IDC_OPT_ADD                 1527
#define IDC_OPT_REMOVE              1528
#define IDC_OPT_APPLY               1529
#define IDC_ADD_WINDOWS             1540    /* the windows open now */
#define IDC_ADD_NAME                1541    /* the program's file name */
#define IDS_MENU_OPTIONS            15000
#define IDS_OPT_OUT_OF_RANGE        15001   /* the field's name, least, most */
#define IDS_OPT_NAME_CLICK_INTERVAL 15002
#define IDS_OPT_NAME_RELEASE_INTERVAL 15003
#define IDS_OPT_NAME_SCROLL_INTERVAL 15004
#define IDS_OPT_NAME_MULTIPLIER     15005
#define IDS_OPT_NAME_VOLUME_STEPS   15006
#define IDS_OPT_FILE_CHANGED        15007
#define IDS_OPT_WRITE_FAILED        15008
#define IDS_OPT_BAD_NAME            15009
#define IDS_OPT_LIST_FULL           15010
#define IDS_OPT_AT_START            15011
#define IDS_OPT_AT_END              15012
#define IDS_OPT_KEY_NAME            15020   /* ..15025: Alt, Ctrl, Shift, Win, right, left button */
/* Naming, once at start, the INI values that did not read as numbers */
#define IDS_UNREADABLE_TITLE        1140
#define IDS_UNREADABLE_LEAD         1141    /* a format: %s is the INI file's name */
#endif /* POINTERWRIGHT_RESOURCE_H */
