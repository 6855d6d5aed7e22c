// The entry of the page engine: page windows and the high-score entry page on Qt WebEngine.
#include "html/HighScoreEntry.h"
#include "html/PageEngine.h"
#include "html/frmHTML.h"

#include <QtGlobal>

namespace {

class TWebPageEngine final : public html::TPageEngine {
public:
    std::unique_ptr<html::TPageWindow> CreateWindow(QWidget* owner, const QString& pageFolder) override
    {
        auto window = std::make_unique<html::TfrmHTML>(owner);
        window->SetPageFolder(pageFolder);
        return window;
    }

    std::optional<std::string> EnterHighScoreName(const QString& page, QSize size,
                                                  const html::TPageValues& values) override
    {
        return html::EnterHighScoreName(page, size, values);
    }
};

} // namespace

extern "C" Q_DECL_EXPORT html::TPageEngine* VellacortPageEngine()
{
    static TWebPageEngine engine;
    return &engine;
}
