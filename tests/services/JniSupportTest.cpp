// The engine's JNI support in the process's JVM: strings, threads, class lookup and per-frame local frames.
#include <gtest/gtest.h>

#include <thread>

#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"
#include "engine/jni/Env.h"
#include "engine/jni/JvmHost.h"
#include "tests/services/JavaTestSupport.h"

using namespace engine;

namespace {
// String.length counts UTF-16 units, so a character beyond the BMP counts as two.
int32_t javaLength(jni::Env& env, jstring s) {
    auto cls = env.local(env.findClass("java/lang/String"));
    return env.callIntMethod(s, env.getMethodID(cls.get(), "length", "()I"));
}

void collectGarbage() { javatest::callStatic<void>("java/lang/System", "gc", "()V"); }
}  // namespace

TEST(JniSupport, TextsCrossThroughUtf16SoNonBmpCharactersStayStandardUtf8) {
    jni::Env env;
    ASSERT_TRUE(env);
    struct Case {
        std::string in;
        int32_t javaUnits;
        std::string out;
    };
    // The third case has 11 units: A, é and €, four spaces, and two units for each of the last two
    // characters. Malformed input must become U+FFFD, the bytes EF BF BD, before Java sees it. The
    // literal "\xFF" "b" is split because b would otherwise be read as another hex digit, and the
    // explicit length 6 keeps the text after the NUL.
    const Case cases[] = {
        {"", 0, ""},
        {"plain", 5, "plain"},
        {"A \xC3\xA9 \xE2\x82\xAC \xF0\x9D\x84\x9E \xF0\x9F\x98\x80", 11, "A \xC3\xA9 \xE2\x82\xAC \xF0\x9D\x84\x9E \xF0\x9F\x98\x80"},
        {std::string("nul\0in", 6), 6, std::string("nul\0in", 6)},
        {"a\xFF" "b", 3, "a\xEF\xBF\xBD" "b"},            // not UTF-8
        {"\xC0\x80", 1, "\xEF\xBF\xBD"},                  // overlong
        {"\xED\xA0\x80", 1, "\xEF\xBF\xBD"},              // an encoded surrogate
        {"\xF0\x9F\x98", 1, "\xEF\xBF\xBD"},              // cut short
    };
    for (const Case& c : cases) {
        auto s = env.local(env.newString(c.in));
        ASSERT_TRUE(s);
        EXPECT_EQ(javaLength(env, s.get()), c.javaUnits);
        EXPECT_EQ(JniHelper::jstring2string(s.get()), c.out);
    }
    // A lone surrogate cannot come from valid UTF-8, so the string is built from raw units. On the
    // way back the unpaired 0xD800 turns into U+FFFD.
    const jchar lone[] = {'x', 0xD800};
    auto s = env.local(env.raw()->NewString(lone, 2));
    EXPECT_EQ(env.toString(s.get()), "x\xEF\xBF\xBD");
    EXPECT_EQ(JniHelper::jstring2string(nullptr), "");
}

TEST(JniSupport, NativeThreadsAreAttachedFindOurClassesAndAreDetachedWhenTheyEnd) {
    jobject javaThread = nullptr;
    bool found = false;
    std::thread worker([&] {
        jni::Env env;
        // ASSERT leaves just the lambda, not the test. In that case found stays false and
        // javaThread null, which the checks after the join report.
        ASSERT_TRUE(env);
        found = static_cast<bool>(env.local(env.findClass("com/corvantel/General/General")));
        auto cls = env.local(env.findClass("java/lang/Thread"));
        jmethodID current = env.getStaticMethodID(cls.get(), "currentThread", "()Ljava/lang/Thread;");
        auto self = env.local(env.callStaticObjectMethod(cls.get(), current));
        // A local reference is valid only in its own thread, so the Thread object needs a global
        // one to be asked from the main thread.
        javaThread = env.newGlobalRef(self.get());
    });
    worker.join();
    EXPECT_TRUE(found);
    ASSERT_NE(javaThread, nullptr);
    jni::Env env;
    auto cls = env.local(env.findClass("java/lang/Thread"));
    // The join comes first because detaching belongs to the thread's end. A Java Thread that is no
    // longer alive shows that its native thread was detached.
    EXPECT_FALSE(env.callBooleanMethod(javaThread, env.getMethodID(cls.get(), "isAlive", "()Z")));
    env.deleteGlobalRef(javaThread);
}

TEST(JniSupport, MissingClassesAndMethodsAnswerFalseWithTheExceptionCleared) {
    JniMethodInfo info;
    // The failed lookups follow one another directly, so an exception left pending by one would
    // disturb the next.
    EXPECT_FALSE(JniHelper::getStaticMethodInfo(info, "com/corvantel/Missing", "x", "()V"));
    EXPECT_FALSE(JniHelper::getMethodInfo(info, "java/lang/String", "noSuchMethod", "()V"));
    ASSERT_TRUE(JniHelper::getMethodInfo(info, "java/lang/String", "length", "()I"));
    EXPECT_NE(info.env, nullptr);
    EXPECT_NE(info.methodID, nullptr);
    // A successful lookup hands the caller a local reference to the class, which has to be
    // released here.
    info.env->DeleteLocalRef(info.classID);
    EXPECT_TRUE(JvmHost::create({}));  // already running: the one VM of the process
}

TEST(JniSupport, EachFrameStepRunsInItsOwnLocalFrame) {
    engine::testing::Driver driver(javatest::driverOptions());
    jni::Env env;
    auto objectClass = env.local(env.findClass("java/lang/Object"));
    jmethodID constructor = env.getMethodID(objectClass.get(), "<init>", "()V");
    // A weak reference lets the test see whether the object still exists without keeping it alive.
    jweak insideStep = nullptr;
    // The function waits in the queue until the step below, so its object is created inside the
    // step's local frame.
    Director::getInstance()->getScheduler()->performFunctionInMainThread([&] {
        jni::Env e;
        insideStep = e.raw()->NewWeakGlobalRef(e.newObject(objectClass.get(), constructor));  // local never deleted
    });
    driver.step();
    jobject outside = env.newObject(objectClass.get(), constructor);
    jweak outsideStep = env.raw()->NewWeakGlobalRef(outside);
    // Collection clears the weak reference to an object that nothing else holds; comparing that
    // reference with null then gives true.
    collectGarbage();
    ASSERT_NE(insideStep, nullptr);
    EXPECT_TRUE(env.raw()->IsSameObject(insideStep, nullptr));    // its local went with the frame
    EXPECT_FALSE(env.raw()->IsSameObject(outsideStep, nullptr));  // still held by a local of the main thread
    // This local was made outside a step, so no frame pops it and it is deleted by hand.
    env.deleteLocalRef(outside);
    env.raw()->DeleteWeakGlobalRef(insideStep);
    env.raw()->DeleteWeakGlobalRef(outsideStep);
}
