#include "platform/ZQBoxTextLog.h"

#include <algorithm>
#include <functional>
#include <unordered_set>

#include "common/ZQLog.h"
#include "platform/ZQBoxTextWrap.h"

namespace {

// What the log takes of one text: bytes written, each line's lead and end included.
constexpr size_t kMostLoggedBytes = size_t{1} << 20;
// The text a log line carries: with its lead, within the 254 bytes the log writes of a line.
constexpr size_t kPieceBytes = 200;
// A log line's lead ("[ZQMessageBox] | ") and end.
constexpr size_t kLineOverhead = 18;
// The texts written already, by their hashes; past this many, each box's text is written
// again (each box waits for the player, so that is as often as the player answers).
constexpr size_t kMostTextsRemembered = 256;

// The hashes of the texts written in the run.
std::unordered_set<size_t>& writtenTexts() {
    static std::unordered_set<size_t> written;
    return written;
}

// The end of the piece of a line that starts at `from`: at most kPieceBytes on, never inside
// a UTF-8 character.
size_t pieceEnd(const std::string& text, size_t from, size_t lineEnd) {
    if (lineEnd - from <= kPieceBytes) return lineEnd;
    size_t end = from;
    for (;;) {
        const size_t next = end + zqUtf8CharAt(text, end).length;
        if (next - from > kPieceBytes) return end;
        end = next;
    }
}

}  // namespace

void zqLogBoxText(const std::string& title, const std::string& text) {
    std::unordered_set<size_t>& written = writtenTexts();
    const size_t hash = std::hash<std::string>{}(text);
    if (written.count(hash)) {
        zqLog("[ZQMessageBox] \"%s\" shows only its first lines; its whole text is in the log above", title.c_str());
        return;
    }
    if (written.size() < kMostTextsRemembered) written.insert(hash);
    zqLog("[ZQMessageBox] \"%s\" shows only its first lines; its whole text (%zu bytes):", title.c_str(),
          text.size());
    size_t logged = 0;
    for (size_t lineStart = 0; lineStart <= text.size();) {
        const size_t lineEnd = std::min(text.find('\n', lineStart), text.size());
        for (size_t from = lineStart;;) {
            const size_t end = pieceEnd(text, from, lineEnd);
            logged += end - from + kLineOverhead;
            if (logged > kMostLoggedBytes) {
                zqLog("[ZQMessageBox] ... %zu more bytes of the text not logged", text.size() - from);
                return;
            }
            zqLog("[ZQMessageBox] %c %.*s", from == lineStart ? '|' : '+', static_cast<int>(end - from),
                  text.c_str() + from);
            from = end;
            if (from == lineEnd) break;
        }
        lineStart = lineEnd + 1;
    }
}

void zqForgetLoggedBoxTextsForTests() { writtenTexts().clear(); }
