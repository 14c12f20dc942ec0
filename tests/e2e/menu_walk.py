"""The player's way from the main menu into level 1, as the window tests
walk it: the screen each step is on and the control pressed there."""

TO_LEVEL_ONE = [
    ("main menu", "MainMenu/Play"),
    ("car selection", "CarSelection/Select"),
    ("modes", "ModePanel/Modes/Classic/Card"),
    ("levels", "LevelSelection/ClassicGrid/Page1/Level1/Button"),
]
