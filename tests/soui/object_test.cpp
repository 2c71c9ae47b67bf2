/*
 * Tests the kit's object base: reference counts, singletons, class-name casts, and the two ways an
 * event finds its handler. An event set calls the slots subscribed to an id, in order, while an
 * event map picks a handler inside _HandleEvent by event id, alone or with the sender's name or
 * id. Listener and MapOwner write each call down as a string, so one comparison checks both which
 * handlers ran and in what order.
 */
#include <souistd.h>

#include <gtest/gtest.h>

#include "test_events.h"

#include <string>
#include <vector>

namespace {

using namespace SOUI;
using test_events::EventLoginLike;
using test_events::EventQuoteLike;
using test_events::NamedSender;

// Reports its destruction through a counter owned by the test, which must outlive the object.
class Counted : public TObjRefImpl<SObject> {
 public:
  explicit Counted(int *destroyed) : m_destroyed(destroyed) {}
  ~Counted() override { ++*m_destroyed; }

 private:
  int *m_destroyed;
};

TEST(ObjRefTest, LastReleaseDestroysAndSmartPointersBalance) {
  int destroyed = 0;
  auto *object = new Counted(&destroyed);
  {
    SAutoRefPtr<Counted> first(object);  // takes a second reference
    SAutoRefPtr<Counted> copy = first;
    SAutoRefPtr<Counted> moved = std::move(copy);
    // The object starts with 1 reference, first makes 2 and copy makes 3. The move hands copy's
    // reference on without adding one, so this AddRef returns 4; a move that copied would give 5.
    EXPECT_EQ(object->AddRef(), 4);
    object->Release();
  }
  EXPECT_EQ(destroyed, 0);
  object->Release();  // the creation reference
  EXPECT_EQ(destroyed, 1);

  SAutoRefPtr<Counted> adopted;
  // Attach takes over the creation reference without adding to it, so clearing the pointer is
  // enough to destroy the object.
  adopted.Attach(new Counted(&destroyed));
  adopted = nullptr;
  EXPECT_EQ(destroyed, 2);
}

class Service : public SSingleton<Service> {};

TEST(SingletonTest, ConstructingRegistersAndDestroyingClears) {
  // Can be asked while no instance exists and answers null, which makes it the call for code that
  // may run before or after the object's life.
  EXPECT_EQ(Service::getSingletonPtr(), nullptr);
  {
    Service service;
    EXPECT_EQ(Service::getSingletonPtr(), &service);
    EXPECT_EQ(&Service::getSingleton(), &service);
  }
  EXPECT_EQ(Service::getSingletonPtr(), nullptr);
}

class Base : public SObject {
  SOUI_CLASS_NAME_EX(Base, L"basewnd", SOUI::Window)
};
// Gives only a class name; the object type, SOUI::Window, is inherited from Base.
class Derived : public Base {
  SOUI_CLASS_NAME(Derived, L"klviewwnd")
};

// The application as start-up makes it: render factory, module, host class,
// no system-object register, no IME flag; the kit's own logging off.
TEST(SingletonTest, TheApplicationTakesStartUpsCallShapes) {
  int module = 0;
  {
    // The address of a local int serves as the module handle, since the test only compares it.
    SApplication app(nullptr, &module, L"SOUIHOST", nullptr, FALSE);
    EXPECT_EQ(SApplication::getSingletonPtr(), &app);
    EXPECT_EQ(app.GetInstance(), &module);
    EXPECT_EQ(app.GetHostClassName(), L"SOUIHOST");
    EXPECT_NE(app.GetRenderFactory(), nullptr);
    EXPECT_TRUE(app.SetLogManager(nullptr));
  }
  EXPECT_EQ(SApplication::getSingletonPtr(), nullptr);
}

TEST(ClassNameTest, ClassTestWalksTheChainAndCastsFollowIt) {
  Derived derived;
  IObject *object = &derived;
  // IsClass compares the object's own name, then each base's in turn, up to "object" at the root.
  EXPECT_TRUE(object->IsClass(L"klviewwnd"));
  EXPECT_TRUE(object->IsClass(L"basewnd"));
  EXPECT_TRUE(object->IsClass(L"object"));
  EXPECT_FALSE(object->IsClass(L"fsviewwnd"));
  EXPECT_STREQ(object->GetObjectClass(), L"klviewwnd");
  EXPECT_EQ(object->GetObjectType(), SOUI::Window);
  EXPECT_STREQ(Derived::BaseClassName(), L"basewnd");
  // sobj_cast follows the same chain of names, so a base matches and an unrelated class gives null
  // rather than a wrong pointer.
  EXPECT_EQ(sobj_cast<Base>(object), &derived);
  EXPECT_EQ(sobj_cast<EventArgs>(object), nullptr);

  EventQuoteLike quote(nullptr);
  EventArgs *args = &quote;
  EXPECT_EQ(args->GetID(), 10000029);
  EXPECT_STREQ(args->GetName(), L"on_event_quote");
  EXPECT_EQ(sobj_cast<EventQuoteLike>(args), &quote);
  EXPECT_EQ(sobj_cast<EventLoginLike>(args), nullptr);  // "not that event": nothing happens
  EXPECT_EQ(args->idFrom, 0);
  EXPECT_EQ(args->nameFrom, nullptr);
  EXPECT_TRUE(quote.contract.IsEmpty());

  NamedSender sender(65654, L"quote_view");
  // With a sender, idFrom and nameFrom take its id and name; without one, as above, they are 0 and
  // null.
  EventQuoteLike fromWidget(&sender);
  EXPECT_EQ(fromWidget.idFrom, 65654);
  EXPECT_STREQ(fromWidget.nameFrom, L"quote_view");
  EXPECT_EQ(fromWidget.sender, &sender);
}

class Listener {
 public:
  bool OnQuote(EventQuoteLike *e) {
    seen.push_back("quote:" + std::to_string(e->sequence));
    return true;
  }
  // Takes the base event type, so it accepts events of different classes. Returning false leaves
  // the event's handled value alone.
  bool OnAny(EventArgs *e) {
    seen.push_back("any:" + std::to_string(e->GetID()));
    return false;
  }
  bool OnUnsubscribeOther(EventArgs *) {
    seen.push_back("unsubscriber");
    // Builds a new Subscriber to name the slot to remove: slots match by function and object, not
    // by identity.
    set->unsubscribeEvent(EventQuoteLike::EventID, Subscriber(&Listener::OnQuote, other));
    return true;
  }
  std::vector<std::string> seen;
  // Both this and other must be set before OnUnsubscribeOther is called, which uses them
  // unchecked.
  SEventSet *set = nullptr;
  Listener *other = nullptr;
};

TEST(EventSetTest, SubscribersRunInOrderOnlyForAddedIds) {
  SEventSet set;
  Listener listener;
  // Refused, because the id has not been added to the set yet.
  EXPECT_FALSE(set.subscribeEvent(EventQuoteLike::EventID, Subscriber(&Listener::OnQuote, &listener)));
  set.addEvent(EventQuoteLike::EventID, L"on_event_quote");
  set.addEvent(EventLoginLike::EventID, nullptr);
  EXPECT_TRUE(set.subscribeEvent(EventQuoteLike::EventID, Subscriber(&Listener::OnQuote, &listener)));
  // The same function on the same object is already subscribed, so a second call cannot make it
  // run twice.
  EXPECT_FALSE(set.subscribeEvent(EventQuoteLike::EventID, Subscriber(&Listener::OnQuote, &listener)));
  EXPECT_TRUE(set.subscribeEvent(EventQuoteLike::EventID, MemberFunctionSlot(&Listener::OnAny, &listener)));
  EXPECT_TRUE(set.subscribeEvent(EventLoginLike::EventID, &Listener::OnQuote, &listener));  // wrong class: skipped

  EventQuoteLike quote(nullptr);
  quote.sequence = 7;
  set.FireEvent(quote);
  EXPECT_EQ(quote.handled, 1u);
  EventLoginLike login(nullptr);
  set.FireEvent(login);
  // Subscribing succeeded since the id was known, but OnQuote expects a quote event. The slot is
  // passed over at firing time, so nothing handles the login.
  EXPECT_EQ(login.handled, 0u);
  EXPECT_EQ(listener.seen, (std::vector<std::string>{"quote:7", "any:10000029"}));

  EXPECT_TRUE(set.unsubscribeEvent(EventQuoteLike::EventID, Subscriber(&Listener::OnQuote, &listener)));
  EXPECT_FALSE(set.unsubscribeEvent(EventQuoteLike::EventID, Subscriber(&Listener::OnQuote, &listener)));
  listener.seen.clear();
  set.FireEvent(quote);
  EXPECT_EQ(listener.seen, (std::vector<std::string>{"any:10000029"}));
}

class DerivedListener : public Listener {};

TEST(EventSetTest, HandlersOfABaseClassSubscribeThroughADerivedObject) {
  SEventSet set;
  set.addEvent(EventQuoteLike::EventID, L"on_event_quote");
  DerivedListener listener;
  // The handler belongs to Listener while the object is a DerivedListener; the slot has to convert
  // the pointer, and the unsubscription below must still compare equal.
  EXPECT_TRUE(set.subscribeEvent(EventQuoteLike::EventID, Subscriber(&Listener::OnQuote, &listener)));
  EXPECT_TRUE(set.subscribeEvent(EventQuoteLike::EventID, MemberFunctionSlot(&Listener::OnAny, &listener)));
  EventQuoteLike quote(nullptr);
  set.FireEvent(quote);
  EXPECT_EQ(listener.seen.size(), 2u);
  EXPECT_TRUE(set.unsubscribeEvent(EventQuoteLike::EventID, Subscriber(&Listener::OnQuote, &listener)));
}

TEST(EventSetTest, SlotUnsubscribedDuringAFiringIsNotCalled) {
  SEventSet set;
  set.addEvent(EventQuoteLike::EventID, L"on_event_quote");
  Listener first, second;
  first.set = &set;
  first.other = &second;
  // Must be subscribed before the second slot: slots run in subscription order, and this one has
  // to remove the other before its turn comes.
  set.subscribeEvent(EventQuoteLike::EventID, Subscriber(&Listener::OnUnsubscribeOther, &first));
  set.subscribeEvent(EventQuoteLike::EventID, Subscriber(&Listener::OnQuote, &second));
  EventQuoteLike quote(nullptr);
  set.FireEvent(quote);
  EXPECT_EQ(first.seen, (std::vector<std::string>{"unsubscriber"}));
  EXPECT_TRUE(second.seen.empty());
}

class MapOwner {
 public:
  void OnQuote(EventArgs *e) { seen.push_back("quote " + std::to_string(sobj_cast<EventQuoteLike>(e)->sequence)); }
  void OnFromQuoteView(EventArgs *) { seen.push_back("from quote_view"); }
  void OnFromId(EventArgs *) { seen.push_back("from id 2"); }
  void OnClose() { seen.push_back("close"); }
  void OnPassOn(EventArgs *e) {
    seen.push_back("pass on");
    // Makes _HandleEvent return FALSE even though this handler ran, so the caller goes on with its
    // default handling.
    e->bubbleUp = true;
  }

  // Every entry also checks the event id. A name or id entry therefore ignores a matching sender
  // whose event is of another kind.
  EVENT_MAP_BEGIN()
    EVENT_HANDLER(EventQuoteLike::EventID, OnQuote)
    EVENT_NAME_HANDLER(L"quote_view", EventLoginLike::EventID, OnFromQuoteView)
    EVENT_ID_HANDLER(2, EventLoginLike::EventID, OnFromId)
    EVENT_NAME_COMMAND(L"btn_close", OnClose)
    EVENT_ID_HANDLER(3, EventLoginLike::EventID, OnPassOn)
  EVENT_MAP_END()

  std::vector<std::string> seen;
};

class CommandEvent : public TplEventArgs<CommandEvent> {
  SOUI_CLASS_NAME(CommandEvent, L"on_command")

 public:
  // The id that EVENT_NAME_COMMAND entries match, which lets this event stand for a click.
  enum { EventID = SOUI::EVT_CMD };
  explicit CommandEvent(IObject *sender) : TplEventArgs<CommandEvent>(sender) {}
};

TEST(EventMapTest, RoutesByIdAloneOrWithTheSendersNameOrId) {
  MapOwner owner;
  NamedSender quoteView(100, L"quote_view"), closeButton(2, L"btn_close"), other(3, L"other");

  EventQuoteLike quote(nullptr);
  quote.sequence = 4;
  EXPECT_TRUE(owner._HandleEvent(&quote));
  EventLoginLike fromQuoteView(&quoteView);
  EXPECT_TRUE(owner._HandleEvent(&fromQuoteView));
  // This sender has both id 2 and the name btn_close. The login event goes to the id entry and the
  // command event below to the name entry, as the event id decides between them.
  EventLoginLike fromId(&closeButton);
  EXPECT_TRUE(owner._HandleEvent(&fromId));
  CommandEvent click(&closeButton);
  EXPECT_TRUE(owner._HandleEvent(&click));
  EventLoginLike passedOn(&other);
  EXPECT_FALSE(owner._HandleEvent(&passedOn));  // its handler let it go on: default handling
  // Sender id 3 is in the map, but only for login events, so the command finds no entry.
  CommandEvent unrouted(&other);
  EXPECT_FALSE(owner._HandleEvent(&unrouted));
  // Without a sender there is no name or id to match, and the map must cope with the null name.
  EventLoginLike anonymous(nullptr);
  EXPECT_FALSE(owner._HandleEvent(&anonymous));
  EXPECT_EQ(owner.seen, (std::vector<std::string>{"quote 4", "from quote_view", "from id 2", "close", "pass on"}));
}

}  // namespace
