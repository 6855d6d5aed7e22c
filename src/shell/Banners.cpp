/*
 * Shows the project's banners: Show chooses which banner containers to run, and Start gives each
 * one a label plus a switcher whose OnSwitchBanner callback, BannerSwitched, loads the current
 * banner's picture, script, tooltip and cursor into that label. In the skinned style each
 * container whose skin matches is placed on the play area at its own Left and Top; otherwise one
 * container holding every project banner is laid out in the panel.
 */
#include "shell/Banners.h"

#include "package/Banner.h"
#include "package/BannerContainer.h"
#include "package/JigsawProject2.h"
#include "package/ScriptItem.h"
#include "shell/PlayAreaHost.h"

#include <QHBoxLayout>
#include <QMainWindow>
#include <QMouseEvent>

namespace shell {

namespace {
constexpr int kSkinnedStyle = 19;
}

TBannerImage::TBannerImage(QWidget* parent) : QLabel(parent)
{
    setAlignment(Qt::AlignCenter);
}

void TBannerImage::mouseReleaseEvent(QMouseEvent* event)
{
    // The script runs only when the button is released inside the label, so a press dragged off
    // the picture does nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && script_)
        script_->Execute();
}

TBannerPlaces::TBannerPlaces(const TWindowParts& parts) : parts_(parts), panel_(new QWidget(&parts.window))
{
    panel_->setObjectName(QStringLiteral("pnlBanner"));
    auto* layout = new QHBoxLayout(panel_);
    layout->setContentsMargins(0, 2, 0, 2);
    panel_->hide();
}

TBannerPlaces::~TBannerPlaces()
{
    Clear();
}

void TBannerPlaces::Clear()
{
    switchers_.Clear();
    images_.Clear();
    container_.reset();
}

void TBannerPlaces::Show(uint32_t skinId)
{
    package::TJigsawProject2& project = parts_.Project();
    // Clearing first drops the previous switchers, images and panel container, so a later Show for
    // another skin does not stack banners.
    Clear();
    if (project.Containers.Count() > 0 && project.WindowStyle == kSkinnedStyle) {
        panel_->hide();
        for (int i = 0; i < project.Containers.Count(); ++i) {
            package::TBannerContainer& container = project.Containers.Items(i);
            if (container.SkinID() == skinId)
                Start(container, parts_.playArea, false);
        }
    } else if (project.Banners.Count() > 0) {
        panel_->show();
        container_ = std::make_unique<package::TBannerContainer>();
        container_->SetBanners(&project.Banners);
        for (int i = 0; i < project.Banners.Count(); ++i)
            container_->Add(project.Banners.Items(i));
        Start(*container_, *panel_, true);
    } else {
        panel_->hide();
    }
}

void TBannerPlaces::Start(package::TBannerContainer& container, QWidget& parent, bool inPanel)
{
    auto& image = images_.NewImage<TBannerImage>(&parent);
    if (inPanel)
        parent.layout()->addWidget(&image);
    image.show();
    image.raise();
    package::TBannerSwitcher& switcher = switchers_.NewSwitcher();
    switcher.SetBanners(&container);
    switcher.SetImage(&image);
    switcher.OnSwitchBanner = [this](package::TBannerSwitcher& sender) { BannerSwitched(sender); };
    switcher.Start();
}

void TBannerPlaces::BannerSwitched(package::TBannerSwitcher& switcher)
{
    package::TBannerContainer* container = switcher.Banners();
    auto* image = qobject_cast<TBannerImage*>(switcher.Image());
    // Guards against a switcher without container, a label that is not a TBannerImage, or an index
    // past the container's end.
    if (!container || !image || switcher.BannerIndex() >= container->Count())
        return;
    package::TBanner& banner = container->Items(switcher.BannerIndex());
    QPixmap picture;
    const char* format = banner.TypeData() == package::TTypeData::tdJPG ? "JPEG" : "BMP";
    // The banner's TypeData picks the decoder; a picture that fails to load leaves the previous
    // pixmap and size in place.
    if (picture.loadFromData(banner.Data().data(), static_cast<uint>(banner.Data().size()), format)) {
        image->setPixmap(picture);
        image->resize(picture.size());
    }
    if (parts_.Project().WindowStyle == kSkinnedStyle)
        image->move(container->Left(), container->Top());
    else
        panel_->setFixedHeight(container->Height() + 4);
    banner.Script().SetActualSender(image);
    image->SetScript(&banner.Script());
    image->setToolTip(banner.URL().empty() ? QString() : QStringLiteral("Visit ") + QString::fromStdString(banner.URL()));
    // The pointing-hand cursor appears only for a script whose ID is nonzero.
    image->setCursor(banner.Script().ID() != 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

} // namespace shell
