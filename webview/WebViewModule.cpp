#include <QWebEngineView>

// The module's one entry: a web view, a child of parent. Its user reaches it through the
// view's "url" property and its loadFinished(bool) signal, so it needs no header of the web
// engine and does not load the engine before it asks for a view.
extern "C" Q_DECL_EXPORT QWidget *ZelCreateWebView(QWidget *parent)
{
    return new QWebEngineView(parent);
}
