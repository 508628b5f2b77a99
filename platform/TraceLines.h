#pragma once

// Trace lines that readers outside the programs wait for or count: the end-to-end scripts
// (tests/e2e) read the programs' standard output, the benchmarks (bench/) read it to time a
// start. The programs write these lines through the names below, and a reader written in C++
// reads them through the same names; the scripts match the texts as they stand here. A text
// changed here changes what its readers see: change them together.
//
// Each text is the start of its line, as written on the standard output; the writer adds
// the rest and the line end.
namespace TraceLines {

// Zel7's main window has been shown (app/maindialog/CZelDlg). Read by tests/e2e/main-road.sh,
// bench/StartupBenchmark.cpp and bench/SettingsFilesBenchmark.cpp (the start ends here).
inline constexpr char kMainWindowShown[] = "main window shown";

// ZelEditor7's main frame has been shown (editor/main.cpp). Read by
// tests/e2e/editor-browser-tab.sh and bench/EditorStartupBenchmark.cpp; bench/BareWindow.cpp
// writes it too, as the window both start-up benchmarks measure against, which
// bench/StartupBenchmark.cpp waits for as well.
inline constexpr char kMainFrameShown[] = "main frame shown";

// Zel7's splash step that comes first (app/startup/StartupSequence); the splash traces its
// text in brackets, "[Preparing registry]". Read by bench/StartupBenchmark.cpp (the splash
// is up).
inline constexpr char kPreparingRegistry[] = "Preparing registry";

// Zel7's first run reached the old files step (app/startup/StartupSequence). Read by
// tests/e2e/zel7-first-run.sh.
inline constexpr char kOldDbUpdate[] = "next : old db update";

// Zel7's exit sequence ended (app/CZelApp). Read by tests/e2e/main-road.sh and
// tests/e2e/zel7-first-run.sh.
inline constexpr char kFinished[] = "finished...";

// The main window's counts of the current set (app/maindialog/MainDialogCounts): the number
// of questions, the number asked in the pass, and "got." after the last count. Read by
// tests/e2e/main-road.sh (" nTranslatedQuestion : ", "got.") and tests/e2e/editor-from-zel.sh
// (" nQuestion           : ", "got.").
inline constexpr char kCountQuestions[] = " nQuestion           : ";
inline constexpr char kCountTranslated[] = " nTranslatedQuestion : ";
inline constexpr char kCountsGot[] = "got.";

// The editor opened the set it was asked for on its command line (editor/document/
// CZelEditorDoc). Read by tests/e2e/editor-from-zel.sh.
inline constexpr char kExtractedId[] = "extracted id : ";

// The study window asked a question and takes its reply, with the question's id
// (study/StudyEngine); in the four-choice modes "right choice : " comes first, with the
// number of the right choice's button (1 to 4). Read by tests/e2e/main-road.sh, which types
// or chooses only once the window asks.
inline constexpr char kQuestionAsked[] = "question asked : ";
inline constexpr char kRightChoice[] = "right choice : ";

// The study window judged a reply, with the seconds it took (study/ScoreBoard). Read by
// tests/e2e/main-road.sh (one line per judged reply).
inline constexpr char kElapsedSec[] = "elapsed sec : ";

// The steps of a finished run's landing (study/RunSaveWorker), each followed by the run's
// token: its file written in the pending folder, its records committed, its points saved in
// the point statistics file (or found there already), its pending file removed. Read by the
// kill harness of bench/ConcurrentWriters.cpp, which kills the study program at each.
inline constexpr char kRunKept[] = "run kept : ";
inline constexpr char kRunCommitted[] = "run committed : ";
inline constexpr char kRunPointsSaved[] = "run points saved : ";
inline constexpr char kRunForgotten[] = "run forgotten : ";

} // namespace TraceLines
