#pragma once

class CSoundPlayer;
class CZelApp;
class QWidget;

// Runs the options dialog over the program's options, settings, web dictionaries, voice
// and agent; the sounds are tried on player. True when it was closed with OK.
bool RunOptionsDialog(CZelApp &app, CSoundPlayer *player, QWidget *parent);
