/*
 * Builds small crossword boards by seeded trial and error and turns them into text. layoutBoard
 * runs up to 20 rounds; in each, attempt puts the first word on an oversized scratch grid and adds
 * the others one at a time, with legal vetting every crossing position and place recording the
 * best one. A round with enough words is then shifted, transposed if too tall, fitted to a listed
 * side and copied into the Board. Random draws come from the caller's Stream, so the order and
 * number of draws affect the result.
 */
#include "content/Layout.h"

#include <algorithm>
#include <cstdlib>

#include "content/Text.h"

namespace content {

const std::vector<int>& boardSides() {
    // Must stay ascending, because layoutBoard takes the first side that is wide enough.
    static const std::vector<int> sides = {3, 5, 7, 8, 10, 12};
    return sides;
}

int minRowsForSide(int side) {
    switch (side) {
        case 8: case 12: return 4;
        case 10: return 3;
        default: return 2;
    }
}

namespace {

// The first word starts mid-grid so that the layout can grow in all four directions before it is
// shifted to zero.
constexpr int kGrid = 48, kOrigin = 24;

// Working state of one attempt. Letters are shared by crossing words, while across and down
// remember which directions already run through a cell, so a cell takes at most one word each way.
// The min and max fields hold the bounding box of the letters placed so far.
struct Scratch {
    char letter[kGrid][kGrid] = {};
    bool across[kGrid][kGrid] = {}, down[kGrid][kGrid] = {};
    int owner[kGrid][kGrid] = {};  // the first word on a cell (index + 1)
    std::vector<int> ownCells;     // per word: its cells no other word uses
    int minR = kOrigin, maxR = kOrigin, minC = kOrigin, maxC = kOrigin;
    bool empty = true;

    bool filled(int r, int c) const {
        return r >= 0 && c >= 0 && r < kGrid && c < kGrid && letter[r][c] != 0;
    }
};

// Row and col locate the first letter; the word runs right when across is set, otherwise down.
struct Placement {
    std::string word;
    int row, col;
    bool across;
};

struct Candidate {
    int row, col;
    bool across;
    double score;
};

// Checks a placement; returns false when illegal, else the number of crossings.
bool legal(const Scratch& g, const std::string& w, int r0, int c0, bool across, int maxSide, int& crossings,
           int& area) {
    const int dr = across ? 0 : 1, dc = across ? 1 : 0, n = static_cast<int>(w.size());
    const int r1 = r0 + dr * (n - 1), c1 = c0 + dc * (n - 1);
    if (r0 < 1 || c0 < 1 || r1 >= kGrid - 1 || c1 >= kGrid - 1) return false;
    // The cells just before and after the run must be blank, or the word would read longer: CAR
    // placed right before a T would read CART.
    if (g.filled(r0 - dr, c0 - dc) || g.filled(r1 + dr, c1 + dc)) return false;
    crossings = 0;
    int fresh = 0;
    // Works on a copy, so a rejected position leaves the grid's counts untouched.
    std::vector<int> own = g.ownCells;
    for (int k = 0; k < n; ++k) {
        int r = r0 + dr * k, c = c0 + dc * k;
        if (g.letter[r][c]) {
            if (g.letter[r][c] != w[k] || (across ? g.across[r][c] : g.down[r][c])) return false;
            // Every word keeps a cell of its own, so none is found as a side effect of others.
            if (--own[g.owner[r][c] - 1] == 0) return false;
            ++crossings;
        } else {
            ++fresh;
            // No letter beside a new cell across the run: that would spell an unlisted word.
            if (across ? (g.filled(r - 1, c) || g.filled(r + 1, c)) : (g.filled(r, c - 1) || g.filled(r, c + 1)))
                return false;
        }
    }
    // The word must touch the existing layout and also bring at least one new cell, which becomes
    // its own.
    if (crossings == 0 || fresh == 0) return false;
    int h = std::max(g.maxR, r1) - std::min(g.minR, r0) + 1, wd = std::max(g.maxC, c1) - std::min(g.minC, c0) + 1;
    if (h > maxSide || wd > maxSide) return false;
    area = h * wd;
    return true;
}

// Does no checking itself: apart from the first word, positions must have passed legal. Words get
// ids in the order of these calls, starting at 1, since owner 0 means a free cell. A crossing
// takes one own cell from the earlier word and gives none to the new one.
void place(Scratch& g, const Placement& p) {
    g.ownCells.push_back(0);
    const int id = static_cast<int>(g.ownCells.size());
    for (std::size_t k = 0; k < p.word.size(); ++k) {
        int r = p.row + (p.across ? 0 : static_cast<int>(k)), c = p.col + (p.across ? static_cast<int>(k) : 0);
        if (g.owner[r][c]) {
            --g.ownCells[g.owner[r][c] - 1];
        } else {
            g.owner[r][c] = id;
            ++g.ownCells.back();
        }
        g.letter[r][c] = p.word[k];
        (p.across ? g.across : g.down)[r][c] = true;
        if (g.empty) { g.minR = g.maxR = r; g.minC = g.maxC = c; g.empty = false; }
        g.minR = std::min(g.minR, r); g.maxR = std::max(g.maxR, r);
        g.minC = std::min(g.minC, c); g.maxC = std::max(g.maxC, c);
    }
}

// Greedy: each word goes to its best position at that moment and is never moved. A word that fits
// nowhere is skipped and not retried, so the result can hold fewer than targetWords.
std::vector<Placement> attempt(const std::vector<std::string>& order, int maxSide, int targetWords, Stream& rng) {
    Scratch g;
    std::vector<Placement> placed = {{order[0], kOrigin, kOrigin, true}};
    place(g, placed[0]);
    for (std::size_t k = 1; k < order.size() && static_cast<int>(placed.size()) < targetWords; ++k) {
        const std::string& w = order[k];
        const int oldArea = (g.maxR - g.minR + 1) * (g.maxC - g.minC + 1);
        bool found = false;
        Candidate best{};
        for (const Placement& p : placed) {
            for (std::size_t j = 0; j < p.word.size(); ++j) {
                int r = p.row + (p.across ? 0 : static_cast<int>(j)), c = p.col + (p.across ? static_cast<int>(j) : 0);
                for (std::size_t i = 0; i < w.size(); ++i) {
                    if (w[i] != p.word[j]) continue;
                    bool across = !p.across;
                    // Steps back i letters from the shared cell to find where the new word starts.
                    int r0 = across ? r : r - static_cast<int>(i), c0 = across ? c - static_cast<int>(i) : c;
                    int crossings, area;
                    if (!legal(g, w, r0, c0, across, maxSide, crossings, area)) continue;
                    int h = std::max(g.maxR, r0 + (across ? 0 : static_cast<int>(w.size()) - 1)) - std::min(g.minR, r0) + 1;
                    int wd = std::max(g.maxC, c0 + (across ? static_cast<int>(w.size()) - 1 : 0)) - std::min(g.minC, c0) + 1;
                    // Rewards crossings and punishes growth and lopsided boards. A 3-letter word
                    // hung from a 5-letter first word makes a 3 by 5 box: 10 - (15 - 5) - 2 * 2 =
                    // -4, plus the draw that varies close choices.
                    double score = 10.0 * crossings - (area - oldArea) - 2.0 * std::abs(h - wd) + rng.unit();
                    // Scores can be negative, so the found flag, not the initial zero score,
                    // decides whether a first candidate is accepted.
                    if (!found || score > best.score) best = {r0, c0, across, score};
                    found = true;
                }
            }
        }
        if (found) {
            placed.push_back({w, best.row, best.col, best.across});
            place(g, placed.back());
        }
    }
    return placed;
}

}  // namespace

bool layoutBoard(const std::vector<std::string>& candidates, int maxSide, int minWords, int targetWords,
                 Stream& rng, Board& out) {
    if (candidates.empty() || static_cast<int>(candidates[0].size()) > maxSide) return false;
    std::vector<std::string> order = candidates;
    for (int round = 0; round < 20; ++round) {
        // The first round keeps the caller's preference order; later ones shuffle everything
        // except the first word.
        if (round > 0) {
            std::vector<std::string> rest(order.begin() + 1, order.end());
            rng.shuffle(rest);
            std::copy(rest.begin(), rest.end(), order.begin() + 1);
        }
        std::vector<Placement> placed = attempt(order, maxSide, targetWords, rng);
        if (static_cast<int>(placed.size()) < minWords) continue;

        // Normalise: shift to 0, make it at least as wide as high, round the width up to a side.
        int minR = kGrid, minC = kGrid, maxR = 0, maxC = 0;
        for (const Placement& p : placed) {
            int n = static_cast<int>(p.word.size()) - 1;
            minR = std::min(minR, p.row); minC = std::min(minC, p.col);
            maxR = std::max(maxR, p.row + (p.across ? 0 : n)); maxC = std::max(maxC, p.col + (p.across ? n : 0));
        }
        int rows = maxR - minR + 1, cols = maxC - minC + 1;
        const bool transpose = rows > cols;
        if (transpose) std::swap(rows, cols);
        int side = 0;
        for (int s : boardSides())
            if (s >= cols) { side = s; break; }
        // The rounded-up side can exceed the limit even when the words fit: 9 columns under a
        // limit of 9 need side 10, so another round is tried.
        if (side == 0 || side > maxSide) continue;
        // Rounds down, so with 6 columns on side 7 the offset is 0 and the spare column stays on
        // the right.
        const int offset = (side - cols) / 2;

        std::sort(placed.begin(), placed.end(), [](const Placement& a, const Placement& b) {
            return a.word.size() != b.word.size() ? a.word.size() < b.word.size() : a.word < b.word;
        });
        // The output is first touched here, so a false return leaves the caller's board as it was.
        out = Board{};
        out.cols = side;
        // Padding rows end up blank at the bottom, as letters are shifted sideways only.
        out.rows = std::max(rows, minRowsForSide(side));
        for (const Placement& p : placed) {
            std::vector<Cell> cells;
            for (std::size_t k = 0; k < p.word.size(); ++k) {
                int r = p.row - minR + (p.across ? 0 : static_cast<int>(k));
                int c = p.col - minC + (p.across ? static_cast<int>(k) : 0);
                // Swapping row and column turns across words into down words and back, keeping
                // crossings and letter order intact.
                if (transpose) std::swap(r, c);
                cells.push_back({r, c + offset, p.word[k]});
            }
            out.words.push_back(p.word);
            out.cells.push_back(std::move(cells));
        }
        return true;
    }
    return false;
}

std::string wordListText(const std::vector<std::string>& words) { return join(words, ","); }

std::string arrangementText(const Board& board) {
    std::string s;
    for (const auto& entry : board.cells) {
        for (const Cell& c : entry)
            s += "(" + std::to_string(c.row) + "," + std::to_string(c.col) + "," + std::string(1, c.letter) + ")";
        // The bar closes every word, the last included, so a board without words gives an empty
        // string.
        s += "|";
    }
    return s;
}

// Crossing cells are written once per word, and cells outside the board are skipped instead of
// written out of bounds.
std::string boardPicture(const Board& board) {
    std::vector<std::string> lines(board.rows, std::string(board.cols, '.'));
    for (const auto& entry : board.cells)
        for (const Cell& c : entry)
            if (c.row >= 0 && c.row < board.rows && c.col >= 0 && c.col < board.cols) lines[c.row][c.col] = c.letter;
    return join(lines, "\n") + "\n";
}

}  // namespace content
