#pragma once

#include <string>

// The whole text of a message box that shows only its first lines (ZQBoxLayout.h), written
// to the log so that what the box leaves out can still be read: in lines of the text's own,
// each cut into pieces that the log's line length takes whole (between two characters, the
// pieces after the first marked "+" rather than "|"). A text already written in the run is
// not written again: the log points to it. At most 1 MiB of log for one text, the bytes
// past it counted: a text as large as a game's data can make would otherwise fill the disk,
// box after box. Main thread only.
void zqLogBoxText(const std::string& title, const std::string& text);

// For tests: forgets the texts written, so that the next box of each writes it whole again, as
// the first box of a run does.
void zqForgetLoggedBoxTextsForTests();
