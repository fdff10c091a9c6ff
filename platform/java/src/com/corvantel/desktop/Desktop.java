package com.corvantel.desktop;

import java.io.IOException;
import java.io.InputStream;
import java.lang.ref.WeakReference;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.nio.file.StandardOpenOption;
import java.util.ArrayList;
import java.util.HashMap;
import java.util.List;
import java.util.Map;
import java.util.UUID;
import java.util.concurrent.Delayed;
import java.util.concurrent.ScheduledThreadPoolExecutor;
import java.util.concurrent.TimeUnit;

/**
 * What our desktop stand-ins for the app's Java part share: the writable directory, one daemon thread for
 * everything that calls back into the game, and an in-memory journal of calls (never written anywhere) that tests
 * read to see what reached Java.
 */
public final class Desktop {
    private static final int JOURNAL_LIMIT = 4096;
    private static final List<String> journal = new ArrayList<>();
    private static final Map<String, Integer> failures = new HashMap<>();
    private static final List<WeakReference<Object>> tracked = new ArrayList<>();
    // Callbacks and tasks here are classes of their own, not lambdas: the first lambda's bootstrap costs the
    // start tens of milliseconds.
    private static final ScheduledThreadPoolExecutor worker =
            new ScheduledThreadPoolExecutor(1, new java.util.concurrent.ThreadFactory() {
                @Override
                public Thread newThread(Runnable r) {
                    Thread t = new Thread(r, "lexavine-java");
                    t.setDaemon(true);
                    return t;
                }
            });

    /** Makes a new random identifier each time it is asked. */
    public static final java.util.function.Supplier<String> RANDOM_ID = new java.util.function.Supplier<String>() {
        @Override
        public String get() {
            return randomId();
        }
    };

    private Desktop() {}

    /** The game's writable directory, "-Dlexavine.writable=DIR"; a folder under the temp directory otherwise. */
    public static Path writableDir() {
        String dir = System.getProperty("lexavine.writable");
        if (dir == null || dir.isEmpty()) dir = Paths.get(System.getProperty("java.io.tmpdir"), "lexavine").toString();
        return Paths.get(dir);
    }

    /** A file directly in the writable directory; the directory is made when missing. */
    public static Path writableFile(String name) throws IOException {
        Path dir = writableDir();
        Files.createDirectories(dir);
        return dir.resolve(name);
    }

    public static void appendLine(Path file, String line) throws IOException {
        Files.write(file, (line + "\n").getBytes(StandardCharsets.UTF_8), StandardOpenOption.CREATE,
                StandardOpenOption.APPEND);
    }

    /**
     * A random (version 4) UUID read from the system's random source: the same randomness as UUID.randomUUID,
     * without starting a SecureRandom (tens of milliseconds on a fresh VM, and a first start makes two ids).
     */
    public static String randomId() {
        byte[] b = new byte[16];
        try (InputStream in = Files.newInputStream(Paths.get("/dev/urandom"))) {
            if (in.readNBytes(b, 0, b.length) != b.length) return UUID.randomUUID().toString();
        } catch (IOException e) {
            return UUID.randomUUID().toString();
        }
        b[6] = (byte) ((b[6] & 0x0f) | 0x40);  // version 4
        b[8] = (byte) ((b[8] & 0x3f) | 0x80);  // IETF variant
        long high = 0;
        long low = 0;
        for (int i = 0; i < 8; i++) high = (high << 8) | (b[i] & 0xff);
        for (int i = 8; i < 16; i++) low = (low << 8) | (b[i] & 0xff);
        return new UUID(high, low).toString();
    }

    /** Reads a small text file kept in the writable directory, or makes it with the given value. */
    public static String keptValue(String name, java.util.function.Supplier<String> make) {
        try {
            Path file = writableFile(name);
            if (Files.isRegularFile(file)) {
                String kept = new String(Files.readAllBytes(file), StandardCharsets.UTF_8).trim();
                if (!kept.isEmpty()) return kept;
            }
            String value = make.get();
            Files.write(file, value.getBytes(StandardCharsets.UTF_8));
            return value;
        } catch (IOException e) {
            System.err.println("lexavine-java: cannot keep " + name + ": " + e.getMessage());
            return make.get();
        }
    }

    /**
     * Runs work on the callback thread after a delay. A failure there (say, a native method that was never
     * registered) is printed and journalled as "Desktop.failure|ExceptionClass", never thrown into the VM.
     */
    public static void later(long delayMs, Runnable work) {
        worker.schedule(new Runnable() {
            @Override
            public void run() {
                try {
                    work.run();
                } catch (Throwable t) {
                    t.printStackTrace();
                    synchronized (journal) {
                        journal.add("Desktop.failure|" + t.getClass().getName());
                    }
                }
            }
        }, Math.max(0, delayMs), TimeUnit.MILLISECONDS);
    }

    public static long longProperty(String name, long fallback) {
        try {
            return Long.parseLong(System.getProperty(name, Long.toString(fallback)).trim());
        } catch (NumberFormatException e) {
            return fallback;
        }
    }

    /**
     * Journals a call with its arguments (line breaks written as \n) and throws when a test asked this method to
     * fail.
     */
    public static void enter(String method, Object... args) {
        StringBuilder entry = new StringBuilder(method);
        for (Object a : args) entry.append('|').append(String.valueOf(a).replace("\n", "\\n"));
        synchronized (journal) {
            // Bounded: a long desktop run keeps only the latest calls.
            if (journal.size() >= JOURNAL_LIMIT) journal.subList(0, JOURNAL_LIMIT / 2).clear();
            journal.add(entry.toString());
            Integer left = failures.get(method);
            if (left != null && left > 0) {
                failures.put(method, left - 1);
                throw new IllegalStateException("desktop failure asked for " + method);
            }
        }
    }

    /** The journal, one call per line. */
    public static String calls() {
        synchronized (journal) {
            return String.join("\n", journal);
        }
    }

    public static void clearCalls() {
        synchronized (journal) {
            journal.clear();
        }
    }

    /** Makes the next call of a method ("Class.Method") throw. */
    public static void failNext(String method) {
        synchronized (journal) {
            failures.merge(method, 1, Integer::sum);
        }
    }

    /**
     * Waits until the callback thread has run everything due by now, including work that due work schedules with
     * no delay (tests run with zero delays).
     */
    public static void sync() throws Exception {
        do {
            worker.schedule(() -> {}, 0, TimeUnit.MILLISECONDS).get();
        } while (anyDue());
    }

    private static boolean anyDue() {
        for (Runnable task : worker.getQueue()) {
            if (task instanceof Delayed && ((Delayed) task).getDelay(TimeUnit.MILLISECONDS) <= 0) return true;
        }
        return false;
    }

    /** Keeps a weak reference to an object, so tests can see whether anything still holds it. */
    public static void track(Object o) {
        synchronized (tracked) {
            tracked.add(new WeakReference<>(o));
        }
    }

    /** Tracked objects of a class (simple name) still reachable after a garbage collection. */
    public static int liveTracked(String simpleName) {
        System.gc();
        synchronized (tracked) {
            int n = 0;
            for (WeakReference<Object> r : tracked) {
                Object o = r.get();
                if (o != null && o.getClass().getSimpleName().equals(simpleName)) n++;
            }
            return n;
        }
    }

    /** A JSON string literal. */
    public static String json(String s) {
        if (s == null) return "null";
        StringBuilder b = new StringBuilder("\"");
        for (int i = 0; i < s.length(); i++) {
            char c = s.charAt(i);
            switch (c) {
                case '"': b.append("\\\""); break;
                case '\\': b.append("\\\\"); break;
                case '\n': b.append("\\n"); break;
                case '\r': b.append("\\r"); break;
                case '\t': b.append("\\t"); break;
                default:
                    if (c < 0x20) b.append(String.format("\\u%04x", (int) c));
                    else b.append(c);
            }
        }
        return b.append('"').toString();
    }

    /** A JSON array of strings and numbers. */
    public static String jsonArray(Object... values) {
        StringBuilder b = new StringBuilder("[");
        for (int i = 0; i < values.length; i++) {
            if (i > 0) b.append(',');
            Object v = values[i];
            b.append(v instanceof Number ? v.toString() : json(String.valueOf(v)));
        }
        return b.append(']').toString();
    }
}
