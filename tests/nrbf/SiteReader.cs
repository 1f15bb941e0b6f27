// A reader of the construction site's files that knows only the site's saved types: the resource
// kinds, Constructor and ConstructionDataHolder with their SaveData records. Every other type that
// is not the runtime's own is refused ("unexpected type"), so a file that needs a class of ours
// beyond these cannot pass for a standard one.
//   mono Lumberlane.exe dump FILE...     reads each FILE, writes FILE.json in the layout of lumberlane-save
// Compiled as the library "Lumberlane" (in a folder of its own), the name our writer puts in its files.
using System;
using System.Collections.Generic;
using System.Globalization;
using System.IO;
using System.Runtime.Serialization;
using System.Runtime.Serialization.Formatters.Binary;
using System.Text;
using Pellwick;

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

sealed class OnlySiteTypes : SerializationBinder
{
    public override Type BindToType(string assemblyName, string typeName)
    {
        if (assemblyName.StartsWith("mscorlib,", StringComparison.Ordinal))
        {
            Type t = Type.GetType(typeName + ", " + assemblyName);
            if (t != null && t.Assembly == typeof(object).Assembly) return t;
        }
        else if (assemblyName.StartsWith("Lumberlane,", StringComparison.Ordinal))
        {
            foreach (Type t in new[] { typeof(ResourceType), typeof(Constructor.SaveData), typeof(ConstructionDataHolder.SaveData) })
                if (t.FullName == typeName) return t;
        }
        throw new SerializationException("unexpected type " + typeName + " of " + assemblyName);
    }
}

public static class Program
{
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

    static string Flt(float f)
    {
        if (float.IsNaN(f)) return "\"NaN\"";
        if (float.IsPositiveInfinity(f)) return "\"Infinity\"";
        if (float.IsNegativeInfinity(f)) return "\"-Infinity\"";
        if (f == 0) return BitConverter.ToInt32(BitConverter.GetBytes(f), 0) < 0 ? "-0.0" : "0";
        return ((double)f).ToString("R", CultureInfo.InvariantCulture);
    }

    static string I(int v) { return v.ToString(CultureInfo.InvariantCulture); }

    static string ResName(ResourceType r)
    {
        return Enum.IsDefined(typeof(ResourceType), r) ? Enum.GetName(typeof(ResourceType), r) : I((int)r);
    }

    static string Map<K, V>(Dictionary<K, V> d, Func<K, string> key, Func<V, string> val)
    {
        if (d == null) return "null";
        var parts = new List<string>();
        foreach (var kv in d) parts.Add(Str(key(kv.Key)) + ":" + val(kv.Value));
        return "{" + string.Join(",", parts) + "}";
    }

    static string State(object o)
    {
        if (o == null) return "null";
        if (o is Constructor.SaveData)
            return "{\"PlacedResourceCount\":" + Map(((Constructor.SaveData)o).PlacedResourceCount, ResName, I) + "}";
        if (o is ConstructionDataHolder.SaveData)
            return "{\"requiredResourcesDict\":" +
                   Map(((ConstructionDataHolder.SaveData)o).requiredResourcesDict, ResName, Flt) + "}";
        if (o is Dictionary<string, int>) return Map((Dictionary<string, int>)o, k => k, I);
        throw new Exception("unexpected component state " + o.GetType());
    }

    static string Json(object root)
    {
        return Map((Dictionary<string, object>)root, k => k, v =>
        {
            if (v is int) return I((int)v);
            if (v == null) return "null";
            return Map((Dictionary<string, object>)v, k => k, State);
        });
    }

    public static int Main(string[] args)
    {
        if (args.Length < 2 || args[0] != "dump")
        {
            Console.Error.WriteLine("usage: dump FILE...");
            return 2;
        }
        int status = 0;
        for (int i = 1; i < args.Length; ++i)
        {
            try
            {
                var formatter = new BinaryFormatter { Binder = new OnlySiteTypes() };
                object root = formatter.Deserialize(new MemoryStream(File.ReadAllBytes(args[i])));
                File.WriteAllText(args[i] + ".json", Json(root) + "\n");
            }
            catch (Exception e) { Console.Error.WriteLine(args[i] + ": " + e.Message); status = 1; }
        }
        return status;
    }
}
