package com.corvantel.Notifications;

import com.corvantel.desktop.Desktop;
import java.io.IOException;
import java.io.InputStream;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.StandardCopyOption;
import java.nio.file.attribute.BasicFileAttributes;
import java.util.Arrays;
import java.util.List;
import java.util.Objects;
import java.util.Properties;
import java.util.TreeSet;

/**
 * Notifications on desktop, kept in "notifications.properties" in the writable directory (one key per field and
 * identifier, "field:identifier"). Launch types: 0 an ordinary launch, 1 launched from a stored reminder, 2 from a
 * remote notification. The reminder that launched the app is delivered through OnRemoteNotification, as type
 * "eventWordNotify" with the reminder's data, from the callback thread once the launch type is asked for. After
 * Init the push token ("-Dlexavine.push.token", else one kept in the writable directory) arrives from the callback
 * thread after "-Dlexavine.push.tokenDelayMs" (100 ms by default). "-Dlexavine.launch.reminder=<identifier>" starts the
 * run as if from that stored reminder.
 */
public class AndroidNotification {
    private static final String STORE = "notifications.properties";
    private static final String HEX = "0123456789ABCDEF";
    private static final String WORD_NOTIFICATION = "eventWordNotify";
    private static final String[] FIELDS = {"title", "message", "subtitle", "data", "fire", "flag"};

    private static volatile AndroidNotification current;
    private static String launchReminder;  // the launching reminder's data, guarded by the class
    private static boolean launchAsked;    // guarded by the class
    private static String[] launchRemote;  // type and payload, guarded by the class

    public AndroidNotification() {
        Desktop.enter("AndroidNotification.<init>");
        current = this;
    }

    private native void OnRegister();
    private native void OnUnregister();
    private native void OnRemoteNotification(String type, String payload);
    private native void SetRemoteNotificationToken(String token);
    private native void OnToast(String text);

    public boolean Init() {
        Desktop.enter("AndroidNotification.Init");
        String given = System.getProperty("lexavine.push.token");
        String token = given != null ? given : Desktop.keptValue("push-token", Desktop.RANDOM_ID);
        Desktop.later(Desktop.longProperty("lexavine.push.tokenDelayMs", 100), new Runnable() {
            @Override
            public void run() {
                OnRegister();
                SetRemoteNotificationToken(token);
            }
        });
        return true;
    }

    // The store as last read or written and the file's state then, so that a call re-reads the file only when
    // something else changed it (a first start stores tens of reminders in a row).
    private static Path cachedFile;
    private static Properties cached;
    private static List<Object> cachedStamp;

    private static List<Object> stamp(Path file) throws IOException {
        if (!Files.isRegularFile(file)) return null;
        BasicFileAttributes a = Files.readAttributes(file, BasicFileAttributes.class);
        return Arrays.asList(a.lastModifiedTime(), a.size(), a.fileKey());
    }

    private static synchronized Properties load() {
        Properties store = new Properties();
        try {
            if (unsaved) return cached;  // newer than the file
            Path file = Desktop.writableFile(STORE);
            List<Object> now = stamp(file);
            if (cached != null && file.equals(cachedFile) && Objects.equals(now, cachedStamp)) return cached;
            if (now != null) {
                try (InputStream in = Files.newInputStream(file)) {
                    store.load(in);
                }
            }
            cachedFile = file;
            cached = store;
            cachedStamp = now;
        } catch (IOException e) {
            cached = null;
            System.err.println("lexavine-java: notifications not read: " + e.getMessage());
        }
        return store;
    }

    // The store in the properties file format, keys sorted: what Properties.store writes, less its date line
    // (whose calendar start alone costs a fresh VM tens of milliseconds).
    private static String text(Properties store) {
        StringBuilder out = new StringBuilder("#Lexavine notifications\n");
        for (String key : new TreeSet<>(store.stringPropertyNames())) {
            escape(out, key, true);
            out.append('=');
            escape(out, store.getProperty(key), false);
            out.append('\n');
        }
        return out.toString();
    }

    private static void escape(StringBuilder out, String text, boolean key) {
        for (int i = 0; i < text.length(); i++) {
            char c = text.charAt(i);
            switch (c) {
                case '\\': out.append("\\\\"); break;
                case '\t': out.append("\\t"); break;
                case '\n': out.append("\\n"); break;
                case '\r': out.append("\\r"); break;
                case '\f': out.append("\\f"); break;
                case '=': case ':': case '#': case '!': out.append('\\').append(c); break;
                case ' ':
                    if (key || i == 0) out.append('\\');
                    out.append(c);
                    break;
                default:
                    if (c >= 0x20 && c <= 0x7e) {
                        out.append(c);
                    } else {
                        out.append("\\u");
                        for (int shift = 12; shift >= 0; shift -= 4) out.append(HEX.charAt((c >> shift) & 15));
                    }
            }
        }
    }

    // A first start places sixty reminders in a row: the store is written once, from the callback thread, when
    // "-Dlexavine.notifications.saveDelayMs" (20 ms by default) have passed without a change, not once per call.
    // Until then this process reads the store from memory.
    private static long changes;       // guarded by the class
    private static boolean unsaved;    // guarded by the class
    private static int writes;         // guarded by the class

    private static synchronized void save(Properties store) {
        cached = store;
        unsaved = true;
        long change = ++changes;
        Desktop.later(Desktop.longProperty("lexavine.notifications.saveDelayMs", 20), new Runnable() {
            @Override
            public void run() {
                writeIfQuiet(change);
            }
        });
    }

    /** How many times this process has written the store. */
    public static synchronized int storeWrites() {
        return writes;
    }

    private static synchronized void writeIfQuiet(long change) {
        if (change == changes) write();
    }

    // Written beside the store and renamed over it, so a run killed while writing keeps the previous store whole.
    private static synchronized void write() {
        if (!unsaved) return;
        unsaved = false;
        try {
            Path file = Desktop.writableFile(STORE);
            Path part = file.resolveSibling(STORE + ".part");
            Files.write(part, text(cached).getBytes(StandardCharsets.ISO_8859_1));
            Files.move(part, file, StandardCopyOption.REPLACE_EXISTING, StandardCopyOption.ATOMIC_MOVE);
            writes++;
            cachedFile = file;
            cachedStamp = stamp(file);
        } catch (IOException e) {
            cached = null;
            System.err.println("lexavine-java: notifications not written: " + e.getMessage());
        }
    }

    static {
        // An orderly exit writes what is still waiting.
        Runtime.getRuntime().addShutdownHook(new Thread(new Runnable() {
            @Override
            public void run() {
                write();
            }
        }));
    }

    /** Removes a stored notification; its data, or null when none was stored. */
    private static synchronized String take(String id) {
        Properties store = load();
        String data = store.getProperty("data:" + id);
        if (!store.containsKey("fire:" + id)) return null;
        for (String f : FIELDS) store.remove(f + ":" + id);
        save(store);
        return data == null ? "" : data;
    }

    public void AndroidNotificationCreate(String id, String title, String message, String subtitle, String data,
                                          long fireTime, int flag) {
        Desktop.enter("AndroidNotification.AndroidNotificationCreate", id, title, message, subtitle, data, fireTime,
                flag);
        synchronized (AndroidNotification.class) {
            Properties store = load();
            String[] values = {title, message, subtitle, data, Long.toString(fireTime), Integer.toString(flag)};
            for (int i = 0; i < FIELDS.length; i++) store.setProperty(FIELDS[i] + ":" + id, values[i] == null ? "" : values[i]);
            save(store);
        }
    }

    public int AndroidNotificationGetLaunchNotification() {
        Desktop.enter("AndroidNotification.AndroidNotificationGetLaunchNotification");
        String reminder;
        String[] remote;
        synchronized (AndroidNotification.class) {
            // A run started from a reminder ("-Dlexavine.launch.reminder=<identifier>") answers so once.
            String asked = System.getProperty("lexavine.launch.reminder");
            if (asked != null && !launchAsked) launchFromReminder(asked);
            launchAsked = true;
            reminder = launchReminder;
            remote = launchRemote;
            launchReminder = null;
            launchRemote = null;
        }
        if (remote != null) {
            Desktop.later(0, new Runnable() {
                @Override
                public void run() {
                    OnRemoteNotification(remote[0], remote[1]);
                }
            });
            return 2;
        }
        if (reminder == null) return 0;
        Desktop.later(0, new Runnable() {
            @Override
            public void run() {
                OnRemoteNotification(WORD_NOTIFICATION, reminder);
            }
        });
        return 1;
    }

    public boolean AndroidNotificationErase(String id) {
        Desktop.enter("AndroidNotification.AndroidNotificationErase", id);
        return take(id) != null;
    }

    public boolean IsAndroidNotificationPresent(String id) {
        Desktop.enter("AndroidNotification.IsAndroidNotificationPresent", id);
        return load().containsKey("fire:" + id);
    }

    public void AndroidNotificationSetAppBadge(int number) {
        Desktop.enter("AndroidNotification.AndroidNotificationSetAppBadge", number);
        synchronized (AndroidNotification.class) {
            Properties store = load();
            store.setProperty("badge", Integer.toString(number));
            save(store);
        }
    }

    public int AndroidNotificationGetAppBadge() {
        Desktop.enter("AndroidNotification.AndroidNotificationGetAppBadge");
        try {
            return Integer.parseInt(load().getProperty("badge", "0"));
        } catch (NumberFormatException e) {
            return 0;
        }
    }

    public void AndroidNotificationClearAppBadge() {
        Desktop.enter("AndroidNotification.AndroidNotificationClearAppBadge");
        AndroidNotificationSetAppBadge(0);
    }

    /**
     * Marks this run as launched from the stored reminder with this identifier: it fires now (and is gone, as on a
     * device, so the start's erasing finds nothing), its data waiting for the launch-type question. False when no
     * reminder has the identifier.
     */
    public static synchronized boolean launchFromReminder(String id) {
        String data = take(id);
        if (data == null) return false;
        launchReminder = data;
        return true;
    }

    /** Marks this run as launched from a remote notification. */
    public static synchronized void launchFromRemote(String type, String payload) {
        launchRemote = new String[] {type, payload};
    }

    /** Fires a stored reminder now (it is then gone); false when none has this identifier or no object exists. */
    public static boolean fire(String id) {
        AndroidNotification n = current;
        String data = n == null ? null : take(id);
        if (data == null) return false;
        Desktop.later(0, () -> n.OnRemoteNotification(WORD_NOTIFICATION, data));
        return true;
    }

    /** Delivers a push token from the callback thread. */
    public static boolean deliverToken(String token) {
        AndroidNotification n = current;
        if (n == null) return false;
        Desktop.later(0, () -> n.SetRemoteNotificationToken(token));
        return true;
    }

    /** Shows a toast text through OnToast, and unregisters, from the callback thread (both do nothing natively). */
    public static boolean toastAndUnregister(String text) {
        AndroidNotification n = current;
        if (n == null) return false;
        Desktop.later(0, () -> {
            n.OnToast(text);
            n.OnUnregister();
        });
        return true;
    }
}
