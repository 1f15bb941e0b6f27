// The game's saved classes as the standard serializer sees them, a table of graphs written with it,
// and a reader that prints any such file as the JSON of lumberlane-save, so that both sides of the
// format can be checked against each other.
//   mono Lumberlane.exe gen DIR          writes DIR/<case>.data|.sav and DIR/<case>.json for each case
//   mono Lumberlane.exe dump FILE...     reads each FILE with the standard serializer, writes FILE.json
//   mono Lumberlane.exe bench FILE N     times N reads and N writes of FILE
// Compiled as the library "Lumberlane", version 0.0.0.0, the name our own writer puts in its files.
using System;
using System.Collections;
using System.Collections.Generic;
using System.Globalization;
using System.IO;
using System.Runtime.Serialization.Formatters.Binary;
using System.Text;
using Pellwick;

namespace BaseAssets
{
    [Serializable]
    public class SaveData
    {
        public int level = 0;
        public bool sounds = true;
        public bool haptics = true;
        public Dictionary<string, int> upgradeData = new Dictionary<string, int>();
        public Dictionary<Value.Type, Value.Data> gameValues = new Dictionary<Value.Type, Value.Data>();
        public int houseIndex = 0;
        public int houseRepeatCounter = 0;
        public int houseSceneIndex = 1;
        public Dictionary<int, int> houseBuildDataSequential = new Dictionary<int, int>();
        public Dictionary<int, bool> houseBuildData = new Dictionary<int, bool>();
        public bool firstLoopCompleted = false;
    }
}

[Serializable]
public class Value
{
    public enum Type { Money, Tree, Stone, Glass, Metal, Brick }

    [Serializable]
    public class Data
    {
        public Type type;
        public float current;
        public float earned;
        public float spend;
    }
}

namespace Pellwick
{
    public enum ResourceType { Brick, Paint, Wood, Metal, Glass, Stone, Length }
}

public class Constructor
{
    [Serializable]
    public struct SaveData
    {
        public Dictionary<ResourceType, int> PlacedResourceCount;
    }
}

public class ConstructionDataHolder
{
    [Serializable]
    public struct SaveData
    {
        public Dictionary<ResourceType, float> requiredResourcesDict;
    }
}

// The feeder's state as files of an earlier version held it; the game still reads them (their JSON
// is the form the game reads them into).
public class SiteFeeder
{
    [Serializable]
    public struct SaveData
    {
        public int sequence;
        public Dictionary<ResourceType, int> pendingCharge;
    }
}

public static class Program
{
    // ---- JSON in the layout of lumberlane-save ----
    static string Str(string s)
    {
        var b = new StringBuilder("\"");
        foreach (char c in s)
        {
            if (c == '"') b.Append("\\\"");
            else if (c == '\\') b.Append("\\\\");
            else if (c < 0x20) b.AppendFormat("\\u{0:x4}", (int)c);
            else b.Append(c);
        }
        return b.Append('"').ToString();
    }

    // Written through double so that the text reads back to exactly this float on any runtime.
    static string Flt(float f)
    {
        if (float.IsNaN(f)) return "\"NaN\"";
        if (float.IsPositiveInfinity(f)) return "\"Infinity\"";
        if (float.IsNegativeInfinity(f)) return "\"-Infinity\"";
        if (f == 0) return BitConverter.ToInt32(BitConverter.GetBytes(f), 0) < 0 ? "-0.0" : "0";
        return ((double)f).ToString("R", CultureInfo.InvariantCulture);
    }

    static string EnumName(System.Type t, int v)
    {
        return Enum.IsDefined(t, v) ? Enum.GetName(t, v) : v.ToString(CultureInfo.InvariantCulture);
    }
    static string EnumValue(System.Type t, int v)
    {
        return Enum.IsDefined(t, v) ? Str(Enum.GetName(t, v)) : v.ToString(CultureInfo.InvariantCulture);
    }

    static string Map<K, V>(Dictionary<K, V> d, Func<K, string> key, Func<V, string> val)
    {
        if (d == null) return "null";
        var parts = new List<string>();
        foreach (var kv in d) parts.Add(Str(key(kv.Key)) + ":" + val(kv.Value));
        return "{" + string.Join(",", parts) + "}";
    }

    static string I(int v) { return v.ToString(CultureInfo.InvariantCulture); }
    static string B(bool v) { return v ? "true" : "false"; }

    static string Json(BaseAssets.SaveData s)
    {
        var b = new StringBuilder("{");
        b.Append("\"level\":" + I(s.level));
        b.Append(",\"sounds\":" + B(s.sounds));
        b.Append(",\"haptics\":" + B(s.haptics));
        b.Append(",\"upgradeData\":" + Map(s.upgradeData, k => k, I));
        b.Append(",\"gameValues\":" + Map(s.gameValues, k => EnumName(typeof(Value.Type), (int)k),
            d => d == null ? "null" : "{\"type\":" + EnumValue(typeof(Value.Type), (int)d.type) +
                 ",\"current\":" + Flt(d.current) + ",\"earned\":" + Flt(d.earned) +
                 ",\"spend\":" + Flt(d.spend) + "}"));
        b.Append(",\"houseIndex\":" + I(s.houseIndex));
        b.Append(",\"houseRepeatCounter\":" + I(s.houseRepeatCounter));
        b.Append(",\"houseSceneIndex\":" + I(s.houseSceneIndex));
        b.Append(",\"houseBuildDataSequential\":" + Map(s.houseBuildDataSequential, I, I));
        b.Append(",\"houseBuildData\":" + Map(s.houseBuildData, I, B));
        b.Append(",\"firstLoopCompleted\":" + B(s.firstLoopCompleted));
        return b.Append("}").ToString();
    }

    static string ResName(ResourceType r) { return EnumName(typeof(ResourceType), (int)r); }

    static string JsonState(object o)
    {
        if (o == null) return "null";
        if (o is Constructor.SaveData)
            return "{\"PlacedResourceCount\":" + Map(((Constructor.SaveData)o).PlacedResourceCount, ResName, I) + "}";
        if (o is Dictionary<string, int>) return Map((Dictionary<string, int>)o, k => k, I);
        if (o is SiteFeeder.SaveData)
        {
            var f = (SiteFeeder.SaveData)o;
            var b = new StringBuilder("{\"sequence\":" + I(f.sequence) + ",\"recordSequence\":" + I(f.sequence - 1));
            if (f.pendingCharge != null)
                foreach (var kv in f.pendingCharge) b.Append("," + Str(ResName(kv.Key)) + ":" + I(kv.Value));
            return b.Append("}").ToString();
        }
        if (o is ConstructionDataHolder.SaveData)
            return "{\"requiredResourcesDict\":" +
                   Map(((ConstructionDataHolder.SaveData)o).requiredResourcesDict, ResName, Flt) + "}";
        throw new Exception("unexpected component state " + o.GetType());
    }

    static string Json(Dictionary<string, object> root)
    {
        return Map(root, k => k, v =>
        {
            if (v is int) return I((int)v);
            if (v == null) return "null";
            return Map((Dictionary<string, object>)v, k => k, JsonState);
        });
    }

    static string Json(object root)
    {
        if (root is BaseAssets.SaveData) return Json((BaseAssets.SaveData)root);
        return Json((Dictionary<string, object>)root);
    }

    // ---- the table of graphs ----
    static Value.Data D(Value.Type t, float c, float e, float s)
    {
        return new Value.Data { type = t, current = c, earned = e, spend = s };
    }

    // Interned so that equal texts are one object, as they are in the game's own maps.
    static string S(string s) { return string.Intern(s); }

    static Dictionary<string, object> Entity(object constructor, object holder)
    {
        var e = new Dictionary<string, object>();
        e.Add("Constructor", constructor);
        e.Add("ConstructionDataHolder", holder);
        return e;
    }

    static Dictionary<ResourceType, int> Placed(params int[] counts)
    {
        var d = new Dictionary<ResourceType, int>();
        for (int i = 0; i < counts.Length; ++i) d.Add((ResourceType)i, counts[i]);
        return d;
    }

    static SortedDictionary<string, object> Cases()
    {
        var t = new SortedDictionary<string, object>();
        t["save_default"] = new BaseAssets.SaveData();

        var full = new BaseAssets.SaveData { level = 37, sounds = false, haptics = true, houseIndex = 2,
                                             houseRepeatCounter = 5, houseSceneIndex = 4, firstLoopCompleted = true };
        full.upgradeData.Add("Year", 3);
        full.upgradeData.Add("Power", 12);
        full.upgradeData.Add("FireRate", 0);
        full.upgradeData.Add("Range", 7);
        full.gameValues.Add(Value.Type.Money, D(Value.Type.Money, 1234.5f, 99.25f, -10f));
        full.gameValues.Add(Value.Type.Tree, D(Value.Type.Tree, 17f, 3.125f, 0f));
        full.gameValues.Add(Value.Type.Brick, D(Value.Type.Brick, 0.1f, 0.2f, -0.3f));
        full.houseBuildDataSequential.Add(0, 4);
        full.houseBuildDataSequential.Add(3, 1);
        full.houseBuildData.Add(1, true);
        full.houseBuildData.Add(7, false);
        t["save_full"] = full;

        // Sizes on both sides of each of the first growth steps of the maps.
        foreach (int n in new[] { 1, 3, 4, 7, 8, 17, 18 })
        {
            var s = new BaseAssets.SaveData();
            for (int i = 0; i < n; ++i)
            {
                s.upgradeData.Add(S("u" + i), i * 3);
                s.houseBuildDataSequential.Add(i * 7 - 20, i);
                s.houseBuildData.Add(i, i % 2 == 0);
            }
            for (int i = 0; i < Math.Min(n, 6); ++i)
                s.gameValues.Add((Value.Type)(5 - i), D((Value.Type)(5 - i), i, i * 2, -i));
            t["save_size_" + n.ToString("D2")] = s;
        }

        var large = new BaseAssets.SaveData { level = 1000 };
        for (int i = 0; i < 3000; ++i) large.upgradeData.Add(S("upgrade-" + i), i);
        for (int i = 0; i < 5000; ++i) large.houseBuildDataSequential.Add(i * 31 % 7919, -i);
        for (int i = 0; i < 2500; ++i) large.houseBuildData.Add(2500 - i, i % 3 == 0);
        t["save_large"] = large;

        var uni = new BaseAssets.SaveData();
        foreach (var k in new[] { "", "Ĝëñ", "日本語", "tree 🌲 house", "quote\"back\\slash", "tab\tnew\nline", " " })
            uni.upgradeData.Add(S(k), k.Length);
        t["save_unicode"] = uni;

        var ext = new BaseAssets.SaveData { level = int.MinValue, houseIndex = int.MaxValue,
                                            houseRepeatCounter = -1, houseSceneIndex = 0 };
        ext.upgradeData.Add("max", int.MaxValue);
        ext.upgradeData.Add("min", int.MinValue);
        ext.gameValues.Add(Value.Type.Money, D(Value.Type.Money, float.MaxValue, float.Epsilon, -float.MaxValue));
        ext.gameValues.Add(Value.Type.Glass, D(Value.Type.Glass, float.NaN, float.PositiveInfinity, float.NegativeInfinity));
        ext.gameValues.Add(Value.Type.Stone, D(Value.Type.Metal, -0f, 1.17549435e-38f, 16777217f));
        ext.gameValues.Add((Value.Type)99, D((Value.Type)(-4), 1e-45f, 3.4e38f, 123456.789f));
        ext.houseBuildDataSequential.Add(int.MinValue, int.MaxValue);
        ext.houseBuildDataSequential.Add(int.MaxValue, int.MinValue);
        ext.houseBuildDataSequential.Add(0, 0);
        ext.houseBuildData.Add(-1, true);
        t["save_extreme"] = ext;

        var one = new Dictionary<string, object>();
        one.Add("gyf-entity-1", Entity(new Constructor.SaveData { PlacedResourceCount = Placed(3, 0, 2) }, null));
        one.Add("lastSceneBuildIndex", 2);
        t["site_one"] = one;

        var nulls = new Dictionary<string, object>();
        nulls.Add("a", Entity(new Constructor.SaveData(),
                              new ConstructionDataHolder.SaveData { requiredResourcesDict = null }));
        nulls.Add("b", Entity(null, null));
        nulls.Add("lastSceneBuildIndex", -1);
        t["site_nulls"] = nulls;

        var many = new Dictionary<string, object>();
        for (int i = 0; i < 6; ++i)
        {
            var req = new Dictionary<ResourceType, float>();
            for (int k = 0; k <= i; ++k) req.Add((ResourceType)k, k * 2.5f + 0.1f);
            many.Add(S("entity-" + i), Entity(new Constructor.SaveData { PlacedResourceCount = Placed(i, i + 1, 0, 7, 1, 2) },
                                            new ConstructionDataHolder.SaveData { requiredResourcesDict = req }));
        }
        many.Add("empty", new Dictionary<string, object>());
        var onlyCounts = new Dictionary<string, object>();
        onlyCounts.Add("Constructor", new Constructor.SaveData { PlacedResourceCount = new Dictionary<ResourceType, int>() });
        many.Add("", onlyCounts);
        many.Add("lastSceneBuildIndex", 5);
        t["site_many"] = many;

        t["site_empty"] = new Dictionary<string, object>();

        // The site scene's file: the building's entity and the feeder's charge record.
        var site = new Dictionary<string, object>();
        site.Add("site-building", Entity(new Constructor.SaveData { PlacedResourceCount = Placed(12, 3, 0, 4, 2, 1) }, null));
        var feeder = new Dictionary<string, object>();
        var charge = new Dictionary<string, int>();
        charge.Add(S("sequence"), 7);
        charge.Add(S("recordSequence"), 5);
        charge.Add(S("Brick"), 2);
        charge.Add(S("Metal"), 1);
        feeder.Add("SiteFeeder", charge);
        site.Add("site-feeder", feeder);
        var empty = new Dictionary<string, object>();
        empty.Add("SiteFeeder", new Dictionary<string, int>());
        site.Add("site-feeder-empty", empty);
        site.Add("lastSceneBuildIndex", -1);
        t["site_feeder"] = site;

        // A file of the earlier version, with the feeder's own class: read into the form above.
        var old = new Dictionary<string, object>();
        old.Add("site-building", Entity(new Constructor.SaveData { PlacedResourceCount = Placed(12, 3, 0, 4, 2, 1) }, null));
        var oldFeeder = new Dictionary<string, object>();
        oldFeeder.Add("SiteFeeder", new SiteFeeder.SaveData { sequence = 7, pendingCharge = Placed(2, 0, 0, 1, 0, 0) });
        old.Add("site-feeder", oldFeeder);
        var oldFirst = new Dictionary<string, object>();
        oldFirst.Add("SiteFeeder", new SiteFeeder.SaveData { sequence = 1, pendingCharge = null });
        old.Add("site-feeder-none", oldFirst);
        old.Add("lastSceneBuildIndex", -1);
        t["site_feeder_legacy"] = old;

        var big = new Dictionary<string, object>();
        big.Add("lastSceneBuildIndex", int.MaxValue);
        for (int i = 0; i < 40; ++i)
            big.Add(S("site/" + i + "/ü"), Entity(new Constructor.SaveData { PlacedResourceCount = Placed(i, 2 * i, 3, 4, 5, 6, 7) },
                                                  new ConstructionDataHolder.SaveData { requiredResourcesDict = new Dictionary<ResourceType, float>() }));
        t["site_large"] = big;
        return t;
    }

    static byte[] Serialize(object o)
    {
        var ms = new MemoryStream();
        new BinaryFormatter().Serialize(ms, o);
        return ms.ToArray();
    }

    static object Deserialize(byte[] bytes)
    {
        return new BinaryFormatter().Deserialize(new MemoryStream(bytes));
    }

    public static int Main(string[] args)
    {
        if (args.Length >= 2 && args[0] == "gen")
        {
            foreach (var c in Cases())
            {
                string ext = c.Value is BaseAssets.SaveData ? ".data" : ".sav";
                File.WriteAllBytes(Path.Combine(args[1], c.Key + ext), Serialize(c.Value));
                File.WriteAllText(Path.Combine(args[1], c.Key + ".json"), Json(c.Value) + "\n");
            }
            return 0;
        }
        if (args.Length >= 2 && args[0] == "dump")
        {
            int status = 0;
            for (int i = 1; i < args.Length; ++i)
            {
                try { File.WriteAllText(args[i] + ".json", Json(Deserialize(File.ReadAllBytes(args[i]))) + "\n"); }
                catch (Exception e) { Console.Error.WriteLine(args[i] + ": " + e.Message); status = 1; }
            }
            return status;
        }
        if (args.Length == 3 && args[0] == "bench")
        {
            byte[] bytes = File.ReadAllBytes(args[1]);
            int n = int.Parse(args[2]);
            object o = Deserialize(bytes);
            var w = System.Diagnostics.Stopwatch.StartNew();
            for (int i = 0; i < n; ++i) o = Deserialize(bytes);
            double read = w.Elapsed.TotalMilliseconds / n;
            w.Restart();
            for (int i = 0; i < n; ++i) Serialize(o);
            double write = w.Elapsed.TotalMilliseconds / n;
            Console.WriteLine(string.Format(CultureInfo.InvariantCulture,
                "standard serializer: {0} bytes, deserialize {1:F3} ms, serialize {2:F3} ms (mean of {3})",
                bytes.Length, read, write, n));
            return 0;
        }
        Console.Error.WriteLine("usage: gen DIR | dump FILE... | bench FILE N");
        return 2;
    }
}
