#pragma once

#include <QString>

class QWidget;

// Makes the web views of the browser tab from the module zel_webview.so in lib/zel7 beside
// the program's folder, loaded at the first view asked for: a maker who never opens the tab
// never loads the web engine. The module stays loaded for the rest of the run.
class WebViewLoader
{
public:
    // A web view, a child of parent, with the property "url" and the signal
    // loadFinished(bool); nullptr when the module cannot be loaded, with error telling why.
    static QWidget *Create(QWidget *parent, QString &error);
};
