/*
 * Holds a bitmap font as rows of text and turns it into a page of pixels with a matching BMFont
 * description. buildFont goes through the glyph table once, and each glyph's index alone decides
 * its cell on the page. The same pass sets the pixels and writes the char line, so image and text
 * agree on every position. Nothing is written to disk here; the caller gets both parts in memory.
 */
#include "tools/sample_game/ZQPixelFont.h"

#include <string>

namespace zqsample {

// The table is built on the first call and lives until the program ends, so the returned reference
// may be kept. Its order is the order of the cells on the page: inserting a glyph moves all those
// after it.
const std::vector<PixelGlyph>& pixelFont() {
    // Every glyph needs seven rows of five characters, because buildFont indexes them without
    // looking at their length. Any character other than '#' leaves the pixel empty.
    static const std::vector<PixelGlyph> glyphs = {
        {' ', {".....", ".....", ".....", ".....", ".....", ".....", "....."}},
        {'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
        {'B', {"####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."}},
        {'C', {".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."}},
        {'D', {"####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."}},
        {'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
        {'F', {"#####", "#....", "#....", "####.", "#....", "#....", "#...."}},
        {'G', {".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".####"}},
        {'H', {"#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
        {'I', {".###.", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."}},
        {'J', {"..###", "...#.", "...#.", "...#.", "...#.", "#..#.", ".##.."}},
        {'K', {"#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"}},
        {'L', {"#....", "#....", "#....", "#....", "#....", "#....", "#####"}},
        {'M', {"#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"}},
        {'N', {"#...#", "#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#"}},
        {'O', {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
        {'P', {"####.", "#...#", "#...#", "####.", "#....", "#....", "#...."}},
        {'Q', {".###.", "#...#", "#...#", "#...#", "#.#.#", "#..#.", ".##.#"}},
        {'R', {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
        {'S', {".####", "#....", "#....", ".###.", "....#", "....#", "####."}},
        {'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
        {'U', {"#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
        {'V', {"#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."}},
        {'W', {"#...#", "#...#", "#...#", "#.#.#", "#.#.#", "#.#.#", ".#.#."}},
        {'X', {"#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"}},
        {'Y', {"#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."}},
        {'Z', {"#####", "....#", "...#.", "..#..", ".#...", "#....", "#####"}},
        {'0', {".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."}},
        {'1', {"..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."}},
        {'2', {".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"}},
        {'3', {"#####", "...#.", "..#..", "...#.", "....#", "#...#", ".###."}},
        {'4', {"...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."}},
        {'5', {"#####", "#....", "####.", "....#", "....#", "#...#", ".###."}},
        {'6', {"..##.", ".#...", "#....", "####.", "#...#", "#...#", ".###."}},
        {'7', {"#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."}},
        {'8', {".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."}},
        {'9', {".###.", "#...#", "#...#", ".####", "....#", "...#.", ".##.."}},
        {'.', {".....", ".....", ".....", ".....", ".....", ".##..", ".##.."}},
        {'!', {"..#..", "..#..", "..#..", "..#..", "..#..", ".....", "..#.."}},
        {'-', {".....", ".....", ".....", "#####", ".....", ".....", "....."}},
        {':', {".....", ".##..", ".##..", ".....", ".##..", ".##..", "....."}},
        {'%', {"##...", "##..#", "...#.", "..#..", ".#...", "#..##", "...##"}},
    };
    return glyphs;
}

// All sizes scale with pixelSize, which must be positive for a usable page. With the 42 glyphs of
// the table, a pixelSize of 4 gives a page of 192 x 192.
FontFiles buildFont(int pixelSize, const std::string& pageFileName) {
    const std::vector<PixelGlyph>& glyphs = pixelFont();
    constexpr int kColumns = 8;
    constexpr int kGlyphWidth = 5, kGlyphHeight = 7;
    // The extra column and row leave an empty strip to the right of and below each glyph, which
    // keeps neighbours from bleeding in when the texture is filtered. At pixelSize 4 a cell is 24
    // x 32 and the glyph in it 20 x 28.
    const int cellWidth = (kGlyphWidth + 1) * pixelSize, cellHeight = (kGlyphHeight + 1) * pixelSize;
    // Rounds up so that a last row that is only partly filled still gets its space: (42 + 7) / 8
    // is 6.
    const int rows = static_cast<int>((glyphs.size() + kColumns - 1) / kColumns);
    FontFiles files;
    files.pageWidth = kColumns * cellWidth;
    files.pageHeight = rows * cellHeight;
    // The cast comes before the multiplication, so the product is computed as size_t and not as
    // int.
    files.pagePixels.assign(static_cast<size_t>(files.pageWidth) * files.pageHeight, false);

    const int glyphWidth = kGlyphWidth * pixelSize, glyphHeight = kGlyphHeight * pixelSize;
    std::string chars;
    for (size_t index = 0; index < glyphs.size(); ++index) {
        // Cells fill left to right, then downward. 'J' has index 10, so it goes to column 2 of row
        // 1, at x 48 and y 32 when pixelSize is 4.
        const int cellX = static_cast<int>(index % kColumns) * cellWidth;
        const int cellY = static_cast<int>(index / kColumns) * cellHeight;
        // Each '#' becomes a square of pixelSize by pixelSize, found in the flat array as y times
        // the page width plus x.
        for (int row = 0; row < kGlyphHeight; ++row)
            for (int column = 0; column < kGlyphWidth; ++column)
                if (glyphs[index].rows[row][column] == '#')
                    for (int dy = 0; dy < pixelSize; ++dy)
                        for (int dx = 0; dx < pixelSize; ++dx)
                            files.pagePixels[static_cast<size_t>(cellY + row * pixelSize + dy) * files.pageWidth +
                                             cellX + column * pixelSize + dx] = true;
        // The char's width leaves out the empty strip, while xadvance includes it and so spaces
        // the letters: 20 and 24 at pixelSize 4. The cast to unsigned char keeps the id from going
        // negative where char is signed.
        chars += "char id=" + std::to_string(static_cast<unsigned char>(glyphs[index].character)) +
                 " x=" + std::to_string(cellX) + " y=" + std::to_string(cellY) +
                 " width=" + std::to_string(glyphWidth) + " height=" + std::to_string(glyphHeight) +
                 " xoffset=0 yoffset=0 xadvance=" + std::to_string(glyphWidth + pixelSize) + " page=0 chnl=15\n";
    }
    // The char lines were collected in the loop and are appended last, after the header lines that
    // must come before them. A line is nine font pixels high, seven for the glyph and two of
    // spacing, so pixelSize 4 gives size 28 and lineHeight 36.
    files.fntText = "info face=\"ZQ Pixel\" size=" + std::to_string(glyphHeight) + "\n" +
                    "common lineHeight=" + std::to_string(glyphHeight + 2 * pixelSize) +
                    " base=" + std::to_string(glyphHeight) + " scaleW=" + std::to_string(files.pageWidth) +
                    " scaleH=" + std::to_string(files.pageHeight) + " pages=1\n" +
                    "page id=0 file=\"" + pageFileName + "\"\n" +
                    "chars count=" + std::to_string(glyphs.size()) + "\n" + chars;
    return files;
}

}  // namespace zqsample
