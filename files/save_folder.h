// A folder replaced as a whole: written under a hidden name beside the target, then swapped in.
#pragma once

#include <functional>
#include <string>

// How a folder replacement went; on failure the target is as it was and `reason` says why (for the log),
// `path` names the file or folder whose call failed (as the file system names it) and `error` is that call's
// error number (0 when none said why: a refused swap, a writer that noted nothing).
struct sFolderReplaceResult {
    bool ok = false;
    std::wstring reason;
    std::wstring path;
    int error = 0;
};

// How the swap may be made.
struct sFolderReplaceOptions {
    // Called with the written folder (whole, carried-over entries included, flushed) just before the swap;
    // false refuses the swap, `reason` saying why: the target stays as it was and the written folder goes.
    std::function<bool(const std::wstring& folder, std::wstring& reason)> beforeSwap;
    // Exchange the two folders in one step where the file system can; off, the old folder is parked under
    // a hidden name between two renames (what a file system without the exchange gets).
    bool exchange = true;
    // A file of the folder that outlives the old folder: after the swap it is kept beside the target as
    // ".<name>.<file>" rather than removed, and the next replacement puts it into its new folder before
    // `write` runs, so that a writer that recognises it can extend it in place instead of writing it whole.
    // Being no file of any save, it may be changed without touching the one in place. Empty: none kept.
    std::wstring keptFile;
};

// Replaces the folder at `target` (a path as the game names it: relative to the game folder or absolute,
// resolved case-blind) with the one `write` fills. One writer at a time: the replacement holds an advisory
// lock on ".<name>.lock" beside the target throughout, and a second writer fails at once ("another program
// is saving into ..."). Before anything is written it checks that the target can be replaced as a whole (a
// read-only or immutable folder or file in it fails, the target untouched). `write` gets a hidden sibling of
// this replacement's own, ".<name>.tmp-<process>-<count>" (made empty first), and returns false on any
// failure. The entries of the old folder that the new one lacks are carried over unchanged. At every moment
// the target's name holds the whole old folder or the whole new one (with the exchange); on failure the
// hidden folder is removed and the target is untouched. Leftovers of an interrupted replacement are cleared
// at the next one. A file that `write` fails to write is known by the first failure a writer notes
// (NoteIoFailure).
sFolderReplaceResult ReplaceFolder(const std::wstring& target, const std::function<bool(const std::wstring& folder)>& write,
                                   const sFolderReplaceOptions& options = {});
