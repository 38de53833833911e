#pragma once

// glibc serves a block of 128 KB or more from a mapping of its own, given back whole when
// the block is freed; but each time such a block is freed it raises that bar to the
// block's size (up to 32 MB). The GL driver frees large blocks early (a decoded splash, its
// compiled programs, a frame's bins), and from then on its large short-lived blocks are
// carved from the heap, where they leave holes whose pages stay resident: megabytes of the
// player's peak on its first menu. Fixing the bar keeps large blocks in mappings of their
// own. The bar is fixed at 1 MB rather than glibc's 128 KB: the driver's shader compiler
// takes and frees a block of about 144 KB well over a hundred times while the window opens,
// and a mapping for each (fresh pages to fault in, an unmap that stops every thread) costs
// the start a good share of its time, while the peak on the menu is the same with either
// bar.
//
// Fixing the bar also fixes how much free memory glibc lets stand at the top of the heap
// before it gives it back: glibc raises that along with the bar it moves itself (to twice
// the bar), and would leave it at 128 KB, no more than the heap grows by at a time. The
// driver's frees while a 3D scene draws would then shrink the heap and its next blocks grow
// it again, several times a frame, each time faulting the pages in afresh: most of the main
// thread's time in the sample game's 3D world. So that amount is fixed at twice the bar, as
// glibc would set it, above the heap's swing within a frame; the menu's peak is the same.
//
// Called first thing in the process, before anything large is allocated.
void zqKeepLargeBlocksOutOfTheHeap();
