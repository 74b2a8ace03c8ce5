/*
 * Checks that user settings survive from one profile object to the next and land under fixed keys
 * in the settings store. Each test first makes a scratch folder, so that the profile built after
 * it works on an empty store there. Several tests write through a profile in an inner block, let
 * it go, then read the raw keys or a second profile, which stands for the next run of the program.
 */
#include "scratch_profile.h"
#include "settings/profile.h"

#include <gtest/gtest.h>

namespace {

TEST(Profile, LivesInTheScratchFolderUnderTheCompanyAndProgramNames) {
    ScratchProfile scratch;
    Profile profile;
    // Guards the other tests: if the profile opened its file outside the scratch folder, they
    // would read and change the user's real settings.
    EXPECT_TRUE(profile.settings().fileName().startsWith(scratch.path()))
        << qPrintable(profile.settings().fileName());
    EXPECT_TRUE(profile.settings().fileName().contains("ZVZ"));
    EXPECT_EQ(profile.settings().applicationName(), "Quor");
}

TEST(Profile, ValuesTheProfileLacksReadAsTheirDefaults) {
    ScratchProfile scratch;
    Profile profile;
    EXPECT_TRUE(profile.recentFiles().isEmpty());
    EXPECT_EQ(profile.previewPages(), 1);
    EXPECT_EQ(profile.tipStartUp(), 0);
    EXPECT_EQ(profile.tipFilePos(), 0);
    EXPECT_FALSE(profile.hasTipTimeStamp());
    EXPECT_FALSE(profile.leftHanded());
    EXPECT_TRUE(profile.fretMarkers()); // on for a new user
}

TEST(Profile, RecentFilesMostRecentFirstAtMostFourUnderTheirOwnKeys) {
    ScratchProfile scratch;
    {
        Profile profile;
        // Five files go in but the list holds four, so "/a.cms", the oldest, drops out.
        for (const char *file : {"/a.cms", "/b.cms", "/c.cms", "/d.cms", "/e.cms"})
            profile.addRecentFile(file);
        EXPECT_EQ(profile.recentFiles(), QStringList({"/e.cms", "/d.cms", "/c.cms", "/b.cms"}));
        profile.addRecentFile("/c.cms"); // moves to the front, no duplicate
        EXPECT_EQ(profile.recentFiles(), QStringList({"/c.cms", "/e.cms", "/d.cms", "/b.cms"}));
        // Removal closes the gap and keeps the order of the rest. It also leaves three entries
        // where there were four, which the File4 check below relies on.
        profile.removeRecentFile("/e.cms");
        EXPECT_EQ(profile.recentFiles(), QStringList({"/c.cms", "/d.cms", "/b.cms"}));
        profile.sync();
    }
    QSettings raw("ZVZ", "Quor");
    EXPECT_EQ(raw.value("Recent File List/File1").toString(), "/c.cms");
    EXPECT_EQ(raw.value("Recent File List/File3").toString(), "/b.cms");
    // The list once had four entries, so a key left over from the longer list would show up here.
    EXPECT_FALSE(raw.contains("Recent File List/File4"));
}

TEST(Profile, TipAndPreviewValuesRoundTripUnderTheirKeys) {
    ScratchProfile scratch;
    {
        Profile profile;
        profile.setTipStartUp(1);
        profile.setTipFilePos(1234);
        profile.setTipTimeStamp("Wed Jun 30 21:49:08 1993");
        // 7 is above the upper limit. The limit is applied before storing, so the raw key below
        // holds 2.
        profile.setPreviewPages(7);
        profile.sync();
    }
    QSettings raw("ZVZ", "Quor");
    EXPECT_EQ(raw.value("Tip/StartUp").toInt(), 1);
    EXPECT_EQ(raw.value("Tip/FilePos").toLongLong(), 1234);
    EXPECT_EQ(raw.value("Tip/TimeStamp").toString(), "Wed Jun 30 21:49:08 1993");
    EXPECT_EQ(raw.value("Settings/PreviewPages").toInt(), 2);
    Profile again;
    EXPECT_EQ(again.tipFilePos(), 1234);
    EXPECT_TRUE(again.hasTipTimeStamp());
}

TEST(Profile, TheLeftHandedViewIsKeptAcrossRuns) {
    ScratchProfile scratch;
    {
        Profile profile;
        profile.setLeftHanded(true);
        profile.sync();
    }
    QSettings raw("ZVZ", "Quor");
    EXPECT_EQ(raw.value("Settings/LeftHanded").toInt(), 1);
    Profile again;
    EXPECT_TRUE(again.leftHanded());
    again.setLeftHanded(false);
    EXPECT_FALSE(again.leftHanded());
    // Switching off stores an explicit 0.
    EXPECT_EQ(again.settings().value("Settings/LeftHanded").toInt(), 0);
}

TEST(Profile, ChordFunctionsStayAcrossRunsAndAnUnknownValueReadsAsNone) {
    ScratchProfile scratch;
    EXPECT_EQ(Profile().chordFunctions(), 0);
    {
        Profile profile;
        profile.setChordFunctions(2);
        profile.sync();
    }
    EXPECT_EQ(Profile().chordFunctions(), 2);
    QSettings raw("ZVZ", "Quor");
    // One value above the range, one below it and one that is no number. They are written past the
    // setter, so it is reading that has to turn them into 0.
    for (const char *bad : {"3", "-1", "Roman"}) {
        raw.setValue("Settings/ChordFunctions", QString::fromLatin1(bad));
        raw.sync();
        EXPECT_EQ(Profile().chordFunctions(), 0) << bad;
    }
}

TEST(Profile, FretMarkersSwitchedOffStayOffAcrossRuns) {
    ScratchProfile scratch;
    {
        Profile profile;
        // Markers default to on, so the off state must really be stored; a missing key would read
        // as on again.
        profile.setFretMarkers(false);
        profile.sync();
    }
    QSettings raw("ZVZ", "Quor");
    EXPECT_EQ(raw.value("Settings/FretMarkers").toInt(), 0);
    Profile again;
    EXPECT_FALSE(again.fretMarkers());
    // A hand-edited profile may say it in words.
    for (const char *on : {"true", "1"}) {
        raw.setValue("Settings/FretMarkers", QString::fromLatin1(on));
        raw.sync();
        EXPECT_TRUE(Profile().fretMarkers()) << on;
    }
}

TEST(Profile, TheZoomIsOneOfFourAndAnythingElseReadsAsNormalSize) {
    ScratchProfile scratch;
    Profile profile;
    EXPECT_EQ(profile.zoomPercent(), 100);
    profile.setZoomPercent(150);
    EXPECT_EQ(profile.zoomPercent(), 150);
    // 140 lies close to a permitted zoom but is not rounded to one; like the negative, the
    // non-numeric and the huge value it falls back to 100.
    for (const QVariant &stored : {QVariant(140), QVariant(-5), QVariant("big"), QVariant(100000)}) {
        profile.settings().setValue("Settings/Zoom", stored);
        EXPECT_EQ(profile.zoomPercent(), 100) << stored.toString().toStdString();
    }
}

} // namespace
