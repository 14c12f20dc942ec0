/*
 * Checks how the pictures folder is chosen, in two tests. The first feeds text straight to the
 * parser together with a fixed home, so it needs neither disk nor environment. The second builds a
 * temporary home and walks through the sources from weakest to strongest: Pictures in home, the
 * environment variable, then user-dirs.dirs. Its steps build on files written by earlier ones, so
 * their order matters.
 */
#include "sdk/device/PicturesFolder.h"

#include "support/ScopedEnv.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using testsupport::ScopedEnv;
using testsupport::TempDir;

struct UserDirsCase {
    const char* what;
    const char* text;
    const char* expected; // nullptr: the file sets no usable folder
};

TEST(PicturesFolder, ReadsUserDirsAsTheDesktopDoes) {
    const UserDirsCase cases[] = {
        {"the file xdg-user-dirs-update writes",
         "# This file is written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
         "XDG_PICTURES_DIR=\"$HOME/Bilder\"\nXDG_VIDEOS_DIR=\"$HOME/Videos\"\n",
         "/home/ann/Bilder"},
        {"an absolute folder", "XDG_PICTURES_DIR=\"/srv/shots\"\n", "/srv/shots"},
        {"home itself", "XDG_PICTURES_DIR=\"$HOME/\"", "/home/ann"},
        {"the last line counts", "XDG_PICTURES_DIR=\"$HOME/a\"\nXDG_PICTURES_DIR=\"$HOME/b\"\n", "/home/ann/b"},
        {"Windows line ends and indentation", "  XDG_PICTURES_DIR=\"$HOME/Pics\"\r\n", "/home/ann/Pics"},
        {"a commented-out line", "# XDG_PICTURES_DIR=\"$HOME/old\"\n", nullptr},
        {"no pictures line", "XDG_MUSIC_DIR=\"$HOME/Music\"\n", nullptr},
        {"a relative folder", "XDG_PICTURES_DIR=\"Pictures\"\n", nullptr},
        {"another variable", "XDG_PICTURES_DIR=\"$HOMEWARD/x\"\n", nullptr},
        {"no quotes", "XDG_PICTURES_DIR=$HOME/Pictures\n", nullptr},
        {"a shell command", "XDG_PICTURES_DIR=\"$HOME/\"$(rm -rf ~)\"\"\n", nullptr},
        {"an empty file", "", nullptr},
        {"a climb out of home is only a path", "XDG_PICTURES_DIR=\"$HOME/../shared\"\n", "/home/shared"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Home is passed in, so "$HOME/../shared" first becomes /home/ann/../shared and then,
        // normalised, /home/shared.
        const auto dir = sdk::picturesDirFromUserDirs(c.text, "/home/ann");
        if (c.expected) {
            ASSERT_TRUE(dir.has_value());
            EXPECT_EQ(dir->string(), c.expected);
        } else {
            // The message is evaluated only when the check fails, which is when dir holds a value
            // to print.
            EXPECT_FALSE(dir.has_value()) << dir->string();
        }
    }
}

TEST(PicturesFolder, FileThenEnvironmentThenPicturesInHome) {
    TempDir home("pictures-home");
    // These variables are pinned first because the values of the machine running the test would
    // otherwise decide the result.
    ScopedEnv homeVar("HOME", home.path().string());
    ScopedEnv config("XDG_CONFIG_HOME", nullptr);
    ScopedEnv picturesVar("XDG_PICTURES_DIR", nullptr);
    EXPECT_EQ(sdk::picturesFolder(), home.path() / "Pictures");

    {
        ScopedEnv fromEnv("XDG_PICTURES_DIR", "$HOME/FromEnv");
        EXPECT_EQ(sdk::picturesFolder(), home.path() / "FromEnv");
        std::filesystem::create_directories(home / ".config");
        // The temporary stream is closed at the end of the statement, so the text is on disk
        // before the next call reads it. fromEnv is still in force there, which proves that the
        // file wins.
        std::ofstream(home / ".config/user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/FromFile\"\n";
        EXPECT_EQ(sdk::picturesFolder(), home.path() / "FromFile");
    }
    // XDG_CONFIG_HOME moves the file; a relative one is ignored.
    TempDir elsewhere("pictures-config");
    std::ofstream(elsewhere / "user-dirs.dirs") << "XDG_PICTURES_DIR=\"/elsewhere/shots\"\n";
    {
        ScopedEnv moved("XDG_CONFIG_HOME", elsewhere.path().string());
        EXPECT_EQ(sdk::picturesFolder(), "/elsewhere/shots");
    }
    {
        // The lookup falls back to .config in home, where the file written above still lies.
        ScopedEnv relative("XDG_CONFIG_HOME", "relative/config");
        EXPECT_EQ(sdk::picturesFolder(), home.path() / "FromFile");
    }
    ScopedEnv noHome("HOME", nullptr);
    EXPECT_EQ(sdk::picturesFolder(), std::filesystem::path());
}

} // namespace
