#include "editor/window/WebViewLoader.h"

#include "editor/window/LateModule.h"

#include <QCoreApplication>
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

} // namespace

QWidget *WebViewLoader::Create(QWidget *parent, QString &error)
{
    ShareGraphicsContext();
    static LateModule module(QStringLiteral("zel_webview"), "ZelCreateWebView");
    const auto create = module.Entry<CreateWebViewFunction>();
    if (!create) {
        error = module.Error();
        return nullptr;
    }
    return create(parent);
}
