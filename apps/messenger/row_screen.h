#pragma once
// The messenger's screens that are a list of titled rows (settings, account, privacy, chat
// settings, ...): a UIViewController subclass whose view holds a grouped table filling it,
// kept in the instance variable _tableView. Tapping a row sends the row's action to the
// screen; an action the screen does not answer does nothing.
#include "standin_class.h"

#include <functional>
#include <string>
#include <vector>

namespace messenger {

struct ScreenRow {
    std::string title;
    std::string action; // a selector without arguments; "" for a row that does nothing
};
using ScreenRows = std::function<std::vector<ScreenRow>(objc::id screen)>;

// Adds init (setting the title), loadView, the table's data source and delegate methods and
// the instance variable _tableView to a class being defined.
void addRowScreen(StandInClass& cls, const char* className, std::string title, ScreenRows rows);

// The named class among the receiver's class and its superclasses (so it is found whatever
// runtime is current on the thread, as in a dealloc run from outside the process).
objc::Class classInHierarchy(objc::id self, const char* className);

// [super selector...] from a method of the named class.
template <class R = void, class... A>
auto superSend(const char* className, objc::id self, objc::SEL sel, A&&... args) {
    return objc::sendSuper<R>(classInHierarchy(self, className), self, sel, std::forward<A>(args)...);
}

// The table view a row screen keeps (nil when it has none).
objc::Ref<> screenTable(objc::id screen);
// The row index of an NSIndexPath.
objc::NSInteger indexPathRow(objc::id indexPath);
// A plain table cell showing a title.
objc::Ref<> titledCell(objc::id tableView, const std::string& title);

} // namespace messenger
