#include "editor/window/WebViewLoader.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>
#include <QOpenGLContext>

// QtGui's setter of the context every other one shares with. It is exported by the library
// but declared only among its private headers, which are not installed here.
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext *context);

namespace {

using CreateWebViewFunction = QWidget *(*)(QWidget *parent);

QOpenGLContext *sharedContext = nullptr;

void DeleteSharedContext()
{
    qt_gl_set_global_share_context(nullptr);
    delete sharedContext;
    sharedContext = nullptr;
}

// The web engine draws its pages through a graphics context shared with the windows. Linked
// into a program, it makes that context before the application object exists, at every
// start; loaded later, it expects to find one. So it is made here, as the engine would
// have made it, just before the engine is loaded, and goes before the window system does.
void ShareGraphicsContext()
{
    if (QOpenGLContext::globalShareContext())
        return;
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    sharedContext = new QOpenGLContext;
    sharedContext->create();
    qt_gl_set_global_share_context(sharedContext);
    qAddPostRoutine(DeleteSharedContext);
}

CreateWebViewFunction LoadModule(QString &error)
{
    ShareGraphicsContext();
    // By its full path: the loader must not search the system's folders.
    static QLibrary module(WebViewLoader::ModulePath());
    const auto create = reinterpret_cast<CreateWebViewFunction>(module.resolve("ZelCreateWebView"));
    if (!create)
        error = module.errorString();
    return create;
}

} // namespace

QString WebViewLoader::ModulePath()
{
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../lib/zel7/zel_webview.so"));
}

QWidget *WebViewLoader::Create(QWidget *parent, QString &error)
{
    static QString loadError;
    static const CreateWebViewFunction create = LoadModule(loadError);
    if (!create) {
        error = loadError;
        return nullptr;
    }
    return create(parent);
}
