#pragma once
// The application's style: the platform's own, except that the icons of the
// menu bar's and toolbars' extension buttons (shown only when the bar is
// too narrow for its items) are read when first drawn. Reading them at once
// would make every start load the image format plugins.
#include <QProxyStyle>

namespace qarnet {

class DeferredIconStyle : public QProxyStyle {
public:
    DeferredIconStyle();
    QIcon standardIcon(StandardPixmap which, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
};

}  // namespace qarnet
