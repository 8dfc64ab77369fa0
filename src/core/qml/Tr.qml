pragma Singleton
import QtQml
import Pelvo.Core

// Text lookup for bindings: reading the revision inside the call makes every binding that shows
// a text refresh after a language switch or new remote overrides.
QtObject {
    readonly property var translator: AppContainer.translator
    readonly property bool rightToLeft: translator ? translator.rightToLeft : false

    function t(key, args) {
        if (!translator)
            return key
        translator.revision
        return translator.t(key, args === undefined ? {} : args)
    }

    // A label that never wraps a number away from its word.
    function keepTogether(text) {
        return translator ? translator.keepNumbersTogether(text) : text
    }

    // A date written out in the current language, without the weekday.
    function longDate(when) {
        if (!translator)
            return ""
        translator.revision
        return translator.longDate(when)
    }
}
