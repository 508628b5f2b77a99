#pragma once

class QTranslator;

// Qt's own texts (the buttons of message boxes, file dialogs, the menus of edit boxes) are
// English unless Qt's Japanese translation is loaded. Every program loads it at start, right
// after its application object, so those texts read as the rest of the program.
class QtJapaneseTranslation
{
public:
    // Loads the translation into the application, which owns it. Null when Qt's translation
    // files are not installed; the texts then stay English and a line says so.
    static QTranslator *Install();
};
