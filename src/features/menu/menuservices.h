#pragma once

#include "photopicker.h"

#include <QObject>

namespace pelvo {

class AppContainer;

// What menu administration takes from the container: the file chooser photos come from. Tests
// put in one that answers with a path.
class MenuServices : public QObject
{
    Q_OBJECT

public:
    explicit MenuServices(AppContainer *container);
    static MenuServices *of(AppContainer *container);

    const PhotoChooser &photoChooser() const { return m_chooser; }
    void setPhotoChooser(PhotoChooser chooser) { m_chooser = std::move(chooser); }

private:
    PhotoChooser m_chooser;
};

} // namespace pelvo
