#pragma once

#include <QByteArray>
#include <QString>

// The one way the programs and their libraries write traces.
//
// Debug traces go to the standard output, error lines to the standard error stream. Every
// call writes its text whole, in one write to the stream's file, and at once: a reader
// waiting for a line (the end-to-end tests, the benchmarks) sees it as soon as it is
// written, and lines written by several threads (the level worker beside the window) never
// run into each other. Texts are written exactly as given; a call names its own line ends.
//
// Debug traces are on unless the environment variable ZEL_TRACE is "0" when the program
// starts, or SetTraceEnabled(false) turned them off. Error lines report failures and are
// always written.

void Trace(const QString &text);
void Trace(const char *text);
void Trace(const QByteArray &bytes);
// printf-style, for the traces whose texts are printf formats.
void TracePrintf(const char *format, ...) __attribute__((format(printf, 1, 2)));

void TraceError(const QString &text);
void TraceError(const char *text);
void TraceErrorPrintf(const char *format, ...) __attribute__((format(printf, 1, 2)));

bool TraceEnabled();
void SetTraceEnabled(bool on);
