// Ctrl+Z and Ctrl+Y: undo and redo of the last change at the current level, from the matrix
// view and the menu bar, with the status-line note that says what was undone; and the note of
// the criterion values while turning by hand. The step store is dataset/history.*.
#pragma once

namespace zk {

constexpr int kUndoChar = 26;  // Ctrl+Z
constexpr int kRedoChar = 25;  // Ctrl+Y

// Undoes (or redoes) one step, fits the table to the restored counts and posts the note.
void UndoRedoCommand(bool undo);

// After a hand turn: "Handrotation Achsen 1/2 um +20°  Varimax … Quartimax …" on the status line.
void RequestHandTurnNote();
void PostHandTurnNote();
// After a command: "Älteste Schritte verworfen" on the status line, the first time the history's
// memory cap dropped the oldest steps of this data set.
void PostHistoryCapNote();

}  // namespace zk
